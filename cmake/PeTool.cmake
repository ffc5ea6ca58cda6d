# pe_tool (src/pe_tool) runs on the build machine: the Windows builds check
# their programs' imports with it (tests/pe). It is built with the host's compiler from the same
# core sources that the native tests cover.
find_program(SOMBRIX_HOST_CXX NAMES g++ c++ clang++ REQUIRED)
set(pe_tool_sources ${PROJECT_SOURCE_DIR}/src/pe_tool/main.cpp ${PROJECT_SOURCE_DIR}/src/core/pe_image.cpp
    ${PROJECT_SOURCE_DIR}/src/core/pe_imports.cpp ${PROJECT_SOURCE_DIR}/src/core/dll_search.cpp)
set(SOMBRIX_PE_TOOL ${PROJECT_BINARY_DIR}/host/pe_tool)
add_custom_command(
    OUTPUT ${SOMBRIX_PE_TOOL}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
    COMMAND ${SOMBRIX_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -I${PROJECT_SOURCE_DIR}/src ${pe_tool_sources}
            -o ${SOMBRIX_PE_TOOL}
    DEPENDS ${pe_tool_sources} ${PROJECT_SOURCE_DIR}/src/core/pe_image.h ${PROJECT_SOURCE_DIR}/src/core/pe_imports.h
            ${PROJECT_SOURCE_DIR}/src/core/dll_search.h
    COMMENT "Building pe_tool for the build machine"
    VERBATIM)
add_custom_target(pe_tool ALL DEPENDS ${SOMBRIX_PE_TOOL})
