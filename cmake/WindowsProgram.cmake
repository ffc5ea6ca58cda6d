# add_windows_program(NAME ICON DESCRIPTION SOURCES...): a GUI program with the
# release version resource and the application manifest.
function(add_windows_program name icon description)
    set(RC_PROGRAM ${name})
    set(RC_ICON ${icon})
    set(RC_DESCRIPTION ${description})
    set(RC_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/app.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
    add_executable(${name} WIN32 ${ARGN} ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${RC_MANIFEST};${icon}")
    target_link_options(${name} PRIVATE -municode)
endfunction()
