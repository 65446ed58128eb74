# Installs the build into a fresh temporary prefix and checks the tree an installed copy
# relies on: every file in its place and nothing else, a desktop entry and AppStream data that
# name what is installed, the pack where the program looks for it. Run with -DBINARY_DIR,
# -DPREFIX, -DAPP_ID, -DSHARE_FROM_BIN and -DCORE_ONLY.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${output}")
endif()

set(problems "")
set(expected
    bin/lanx-tool
    share/man/man1/lanx-tool.1.gz
    share/doc/zori-lanx/copyright
    share/doc/zori-lanx/changelog.gz)
if(NOT CORE_ONLY)
    list(APPEND expected
        bin/Zori_Lanx
        share/zori-lanx/Zori_Lanx.add
        share/man/man6/Zori_Lanx.6.gz
        share/applications/${APP_ID}.desktop
        share/metainfo/${APP_ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/${APP_ID}.svg)
    foreach(size 16 22 24 32 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    endforeach()
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(path IN LISTS expected)
    if(NOT path IN_LIST installed)
        string(APPEND problems "missing: ${path}\n")
    endif()
endforeach()
foreach(path IN LISTS installed)
    if(NOT path IN_LIST expected)
        string(APPEND problems "not expected: ${path}\n")
    endif()
endforeach()

foreach(program lanx-tool Zori_Lanx)
    if(EXISTS ${PREFIX}/bin/${program})
        execute_process(COMMAND test -x ${PREFIX}/bin/${program} RESULT_VARIABLE notExecutable)
        if(notExecutable)
            string(APPEND problems "bin/${program} is not executable\n")
        endif()
    endif()
endforeach()

if(NOT CORE_ONLY)
    # The program finds its pack relative to its own folder.
    if(NOT EXISTS ${PREFIX}/bin/${SHARE_FROM_BIN}/Zori_Lanx.add)
        string(APPEND problems "no pack at bin/${SHARE_FROM_BIN}\n")
    endif()
    file(SHA256 ${PREFIX}/share/zori-lanx/Zori_Lanx.add installedPack)
    file(SHA256 ${BINARY_DIR}/bin/Zori_Lanx.add builtPack)
    if(NOT installedPack STREQUAL builtPack)
        string(APPEND problems "the installed pack differs from the built one\n")
    endif()

    file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
    foreach(line "Exec=Zori_Lanx\n" "Icon=${APP_ID}\n" "Categories=Game;BoardGame;\n"
            "Name[hu]=" "Comment[hu]=" "Type=Application\n")
        string(FIND "${desktop}" "${line}" at)
        if(at EQUAL -1)
            string(APPEND problems "the desktop entry lacks ${line}\n")
        endif()
    endforeach()

    file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
    foreach(part "<id>${APP_ID}</id>"
            "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
            "<project_license>GPL-3.0-or-later</project_license>" "<summary xml:lang=\"hu\">"
            "<p xml:lang=\"hu\">")
        string(FIND "${metainfo}" "${part}" at)
        if(at EQUAL -1)
            string(APPEND problems "the AppStream data lack ${part}\n")
        endif()
    endforeach()

    # The tools Debian checks these files with, where the machine has them.
    find_program(DESKTOP_VALIDATE desktop-file-validate)
    if(DESKTOP_VALIDATE)
        execute_process(COMMAND ${DESKTOP_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
            RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT status EQUAL 0 OR NOT output STREQUAL "")
            string(APPEND problems "desktop-file-validate: ${output}\n")
        endif()
    endif()
    find_program(APPSTREAMCLI appstreamcli)
    if(APPSTREAMCLI)
        execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
            RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT status EQUAL 0)
            string(APPEND problems "appstreamcli validate: ${output}\n")
        endif()
    endif()
endif()

file(STRINGS ${PREFIX}/share/doc/zori-lanx/copyright copyright)
list(GET copyright 0 format)
if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
    string(APPEND problems "the copyright file is not in the machine-readable format\n")
endif()

file(REMOVE_RECURSE ${PREFIX})
if(problems)
    message(FATAL_ERROR "Install tree:\n${problems}")
endif()
list(LENGTH installed count)
message(STATUS "${count} installed files in their places")
