# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows release files, made by cpack in a Windows build (scripts/windows.sh):
# Tamberlo-<version>-win64.exe, an NSIS installer, and Tamberlo-<version>-win64.zip. Both
# hold the component "windows_release": the two programs as they are built, the licence and
# a short readme, all at the top, with Windows line ends in the texts. A plain
# cmake --install leaves that component out and keeps its bin/ layout.
install(TARGETS tamberlo tamberlo-calc RUNTIME DESTINATION . COMPONENT windows_release EXCLUDE_FROM_ALL)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _tamberlo_licence)
string(REPLACE "\n" "\r\n" _tamberlo_licence "${_tamberlo_licence}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt "${_tamberlo_licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    DESTINATION . COMPONENT windows_release EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME Tamberlo-${PROJECT_VERSION}-win64)
# Only that component, as one package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Tamberlo;windows_release;/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)

# The installer: for the whole machine, into Program Files\Tamberlo, with the uninstall
# entry under the key Tamberlo (CPack's defaults would put the version into both). A 64-bit
# installer: the programs are 64-bit, and Debian's wine64 runs it.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tamberlo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tamberlo)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME Tamberlo)
set(CPACK_NSIS_DISPLAY_NAME Tamberlo)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tamberlo.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/tamberlo.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME tamberlo.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${TAMBERLO_HOMEPAGE_URL})
set(CPACK_NSIS_HELP_LINK ${TAMBERLO_HOMEPAGE_URL})
set(CPACK_NSIS_CONTACT ${CPACK_PACKAGE_CONTACT})
# The Start menu's shortcut "Tamberlo" to the window, beside the uninstaller's. The
# uninstaller also removes the vendor's key, which CPack's template leaves behind empty.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\Tamberlo.lnk' '$INSTDIR\\tamberlo.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "Delete '$SMPROGRAMS\\$MUI_TEMP\\Tamberlo.lnk'\nDeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'")
