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

set(CPACK_PACKAGE_NAME poronami)
set(CPACK_PACKAGE_VENDOR "poronami developers")
set(CPACK_PACKAGE_CONTACT "poronami developers <maintainer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Seating order for a class (ぽろなみ君)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the plugins for the icons and the help collection, Qt's own texts in
# Japanese (the standard dialogs), and the fonts (without the Japanese ones every text is
# empty boxes).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, libqt6sql6-sqlite, qt6-translations-l10n, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
