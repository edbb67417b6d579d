# Installs the build into PREFIX and checks the desktop integration files.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(desktop ${PREFIX}/share/applications/${APP_ID}.desktop)
foreach(path ${PREFIX}/bin/brelvo ${desktop} ${PREFIX}/share/mime/packages/${APP_ID}.xml
        ${PREFIX}/share/icons/hicolor/48x48/apps/${APP_ID}.png
        ${PREFIX}/share/icons/hicolor/256x256/apps/${APP_ID}.png)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "missing after install: ${path}")
    endif()
endforeach()

file(READ ${desktop} entry)
foreach(line "Exec=brelvo %F" "Icon=${APP_ID}" "MimeType=${MIME};")
    string(FIND "${entry}" "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()

if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${desktop} RESULT_VARIABLE result
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
endif()
if(UPDATE_MIME)
    # Builds the mime cache of the scratch prefix: the type must come out with its glob.
    execute_process(COMMAND ${UPDATE_MIME} ${PREFIX}/share/mime RESULT_VARIABLE result
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "update-mime-database: ${out}")
    endif()
    file(READ ${PREFIX}/share/mime/globs2 globs)
    string(FIND "${globs}" "${MIME}:*.brelvo" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the mime database has no *.brelvo glob for ${MIME}")
    endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
