# Help collection, the maker's texts and the install rules of the information subsystem.
include(GNUInstallDirs)

find_package(Qt6 REQUIRED COMPONENTS Help)
target_link_libraries(poronami_screens PUBLIC Qt6::Help)

# The texts that identify the maker (About screen, splash, main window logo).
set(PORONAMI_MAKER_NAME "作者" CACHE STRING "Maker's name shown on the logo screens")
set(PORONAMI_COPYRIGHT "Copyright (C) 2007" CACHE STRING "Copyright line")
set(PORONAMI_MAIL "poronami@example.com" CACHE STRING "Maker's e-mail address")
set(PORONAMI_HOME_PAGE "http://www.example.com/poronami/" CACHE STRING "Maker's home page")
set(PORONAMI_DOWNLOAD_PAGE "http://download.example.org/poronami/"
    CACHE STRING "Maker's page at a download site")
target_compile_definitions(poronami_screens PUBLIC
    "PORONAMI_MAKER_NAME=\"${PORONAMI_MAKER_NAME}\""
    "PORONAMI_COPYRIGHT=\"${PORONAMI_COPYRIGHT}\""
    "PORONAMI_MAIL=\"${PORONAMI_MAIL}\""
    "PORONAMI_HOME_PAGE=\"${PORONAMI_HOME_PAGE}\""
    "PORONAMI_DOWNLOAD_PAGE=\"${PORONAMI_DOWNLOAD_PAGE}\"")

# The help document: help/*.html with its project files, compiled by qhelpgenerator into a
# collection (poronami.qhc) and its documentation file (poronami.qch) beside the program.
find_program(PORONAMI_QHELPGENERATOR qhelpgenerator
             HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}" /usr/lib/qt6/libexec
                   /usr/lib/qt6/bin
             REQUIRED)
file(GLOB help_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/help/*.html ${CMAKE_SOURCE_DIR}/help/*.css
     ${CMAKE_SOURCE_DIR}/help/*.svg ${CMAKE_SOURCE_DIR}/help/*.png
     ${CMAKE_SOURCE_DIR}/help/poronami.qhp ${CMAKE_SOURCE_DIR}/help/poronami.qhcp)
set(help_stage ${CMAKE_BINARY_DIR}/help)
set(help_collection ${CMAKE_BINARY_DIR}/poronami.qhc)
set(help_documentation ${CMAKE_BINARY_DIR}/poronami.qch)
add_custom_command(
    OUTPUT ${help_collection} ${help_documentation}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${help_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${help_sources} ${help_stage}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${help_collection} ${help_documentation}
    # -c: a link to a page that is not in the document fails the build.
    COMMAND ${PORONAMI_QHELPGENERATOR} -c -s ${help_stage}/poronami.qhp -o ${help_documentation}
    COMMAND ${PORONAMI_QHELPGENERATOR} -s ${help_stage}/poronami.qhcp -o ${help_collection}
    DEPENDS ${help_sources}
    COMMENT "Compiling the help collection"
    VERBATIM)
add_custom_target(poronami_help ALL DEPENDS ${help_collection} ${help_documentation})
add_dependencies(poronami poronami_help)

install(FILES ${help_collection} ${help_documentation}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/poronami)
