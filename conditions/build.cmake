# The drag icons of the conditions screen, "DRAG.ICO" (drop possible) and "DRAG2.ICO" (no
# drop), drawn by a small tool at build time and put beside the program and the tests.
include(GNUInstallDirs)

add_executable(make_drag_icons ${CMAKE_CURRENT_LIST_DIR}/tools/make_drag_icons.cpp)
target_link_libraries(make_drag_icons PRIVATE Qt6::Gui)

set(drag_icon_folders ${CMAKE_BINARY_DIR})
if(PORONAMI_BUILD_TESTS)
    list(APPEND drag_icon_folders ${CMAKE_BINARY_DIR}/tests)
endif()
set(drag_icon_files)
foreach(folder IN LISTS drag_icon_folders)
    list(APPEND drag_icon_files ${folder}/DRAG.ICO ${folder}/DRAG2.ICO)
endforeach()
add_custom_command(
    OUTPUT ${drag_icon_files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:make_drag_icons> ${drag_icon_folders}
    DEPENDS make_drag_icons
    COMMENT "Drawing the drag icons"
    VERBATIM)
add_custom_target(drag_icons ALL DEPENDS ${drag_icon_files})
add_dependencies(poronami_screens drag_icons)

install(FILES ${CMAKE_BINARY_DIR}/DRAG.ICO ${CMAKE_BINARY_DIR}/DRAG2.ICO
        DESTINATION ${CMAKE_INSTALL_DATADIR}/poronami)
