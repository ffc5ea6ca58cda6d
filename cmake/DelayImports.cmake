# delay_import_library(NAME): an import library target delay_NAME for the
# system DLL NAME.dll whose functions load at their first call instead of
# before the program runs. The program sets its default DLL directories to
# the system folder first thing (ui::KeepDllsToSystemFolder), so a delay
# import is looked up there only; Wine honours that, not DependentLoadFlags.
# The functions are those that MinGW's own import library names.
find_program(SOMBRIX_DLLTOOL NAMES ${MINGW_TRIPLE}-dlltool REQUIRED)
find_program(SOMBRIX_NM NAMES ${MINGW_TRIPLE}-nm REQUIRED)
function(delay_import_library name)
    if(TARGET delay_${name})
        return()
    endif()
    set(import_library ${CMAKE_FIND_ROOT_PATH}/lib/lib${name}.a)
    set(def ${PROJECT_BINARY_DIR}/delay/${name}.def)
    set(library ${PROJECT_BINARY_DIR}/delay/lib${name}_delay.a)
    execute_process(COMMAND ${SOMBRIX_NM} -g --defined-only ${import_library} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-fA-F]+ T [^\n]+" entries "${symbols}")
    set(text "LIBRARY ${name}.dll\nEXPORTS\n")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^[0-9a-fA-F]+ T " "" symbol "${entry}")
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            # i686 names carry the leading underscore of C symbols.
            string(REGEX REPLACE "^_" "" symbol "${symbol}")
        endif()
        string(APPEND text "${symbol}\n")
    endforeach()
    file(WRITE ${def} "${text}")
    set(kill_at)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(kill_at --kill-at)
    endif()
    execute_process(COMMAND ${SOMBRIX_DLLTOOL} --input-def ${def} --dllname ${name}.dll ${kill_at}
                            --output-delaylib ${library}
                    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/delay COMMAND_ERROR_IS_FATAL ANY)
    add_library(delay_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(delay_${name} PROPERTIES IMPORTED_LOCATION ${library})
endfunction()
