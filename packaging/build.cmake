# Installation and the Debian package.
include(GNUInstallDirs)

install(TARGETS poronami RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/poronami.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/app/poronami.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The data folder beside the installed program (help collection, drag icons). Its presence
# also tells the program that it is installed, so that it keeps the teacher's data files in
# the per-user data folder.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/poronami)

# Documentation as Debian keeps it: the changelog and the manual pages compressed with
# gzip -9n (no time stamp, so that the package is reproducible), the copyright file plain.
set(packaging_stage ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${packaging_stage}/copyright @ONLY)
set(compressed_documents)
foreach(document IN ITEMS changelog poronami.1 poronami.ja.1)
    set(compressed ${packaging_stage}/${document}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_CURRENT_LIST_DIR}/${document}
                ${compressed}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${document}
        VERBATIM)
    list(APPEND compressed_documents ${compressed})
endforeach()
add_custom_target(poronami_documents ALL DEPENDS ${compressed_documents})
set(document_folder ${CMAKE_INSTALL_DATADIR}/doc/poronami)
install(FILES ${packaging_stage}/changelog.gz ${packaging_stage}/copyright
        DESTINATION ${document_folder})
install(FILES ${packaging_stage}/poronami.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_stage}/poronami.ja.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1
        RENAME poronami.1.gz)

set(CPACK_PACKAGE_NAME poronami)
set(CPACK_PACKAGE_VENDOR "poronami developers")
set(CPACK_PACKAGE_CONTACT "poronami developers <maintainer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seat-change program for school classes (ぽろなみ君)")
set(CPACK_PACKAGE_DESCRIPTION
    "Poronami-kun decides a new seating order for a class at random. The teacher\n"
    "keeps rosters of up to 28 members, fixes members to seats or leaves seats\n"
    "empty, and starts the seat change: after a countdown of eleven seconds the\n"
    "new order is shown as a classroom of seven rows of four seats. Results can\n"
    "be saved, printed and opened again from a history menu.\n"
    "\n"
    "The program's screens, help and manual page are in Japanese.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program in the package carries no symbols or debug information.
set(CPACK_STRIP_FILES ON)
# Beyond the libraries: the plugins for the icons and the help collection, Qt's Japanese
# texts (standard buttons), the Wayland plugin (a Wayland desktop without X) and the fonts
# (without the Japanese ones every text is empty boxes).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, libqt6sql6-sqlite, qt6-translations-l10n, qt6-wayland, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
