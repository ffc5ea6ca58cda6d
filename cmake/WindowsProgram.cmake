# add_windows_program(NAME ICON DESCRIPTION SOURCES...): a GUI program with the
# release version resource and the application manifest. A caller may set
# WINDOWS_PROGRAM_VERSION (another four-part version) and WINDOWS_PROGRAM_NAME
# (the name in the resource) first: the tests build a "next release" that way.
function(add_windows_program name icon description)
    set(RC_PROGRAM ${name})
    if(WINDOWS_PROGRAM_NAME)
        set(RC_PROGRAM ${WINDOWS_PROGRAM_NAME})
    endif()
    set(RC_VERSION ${PROJECT_VERSION})
    if(WINDOWS_PROGRAM_VERSION)
        set(RC_VERSION ${WINDOWS_PROGRAM_VERSION})
    endif()
    string(REPLACE "." "," RC_VERSION_COMMAS ${RC_VERSION})
    set(RC_ICON ${icon})
    set(RC_DESCRIPTION ${description})
    set(RC_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/app.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
    add_executable(${name} WIN32 ${ARGN} ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${RC_MANIFEST};${icon}")
    target_link_options(${name} PRIVATE -municode)
endfunction()
