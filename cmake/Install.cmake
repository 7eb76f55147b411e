# What `cmake --install` puts where (GNUInstallDirs): the programs in bin/, the shipped resources
# in share/quarn/, the icon painted by the game's own art in the hicolor theme, the desktop entry,
# the AppStream metainfo and the manual pages. Included by the top-level CMakeLists.txt for the
# desktop build; the names and addresses come from packaging/Project.cmake.
include(GNUInstallDirs)

# An installed game finds its resources relative to its own binary, wherever the tree was moved.
file(RELATIVE_PATH QUARN_INSTALLED_RESOURCES "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/quarn")
target_compile_definitions(quarn_engine PRIVATE QUARN_INSTALLED_RESOURCES="${QUARN_INSTALLED_RESOURCES}")

# The icon, painted at build time at every size the theme holds (never a committed picture).
add_executable(quarn-icons apps/quarn-icons/main.cpp)
target_compile_options(quarn-icons PRIVATE ${QUARN_CODE_WARNINGS})
target_link_libraries(quarn-icons PRIVATE quarn_game)
set(QUARN_ICON_ROOT ${CMAKE_BINARY_DIR}/icons/hicolor)
set(QUARN_ICON_FILES)
foreach(size ${QUARN_ICON_SIZES})
  list(APPEND QUARN_ICON_FILES ${QUARN_ICON_ROOT}/${size}x${size}/apps/${QUARN_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${QUARN_ICON_FILES}
  COMMAND quarn-icons --hicolor ${QUARN_ICON_ROOT} ${QUARN_APP_ID} ${QUARN_ICON_SIZES}
  DEPENDS quarn-icons COMMENT "Painting the desktop icons" VERBATIM)
add_custom_target(quarn-desktop-icons ALL DEPENDS ${QUARN_ICON_FILES})

# The desktop entry, the metainfo and the manual pages, with the project's names filled in.
set(QUARN_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/quarn.desktop.in ${QUARN_PACKAGING}/${QUARN_APP_ID}.desktop @ONLY)
configure_file(packaging/quarn.metainfo.xml.in ${QUARN_PACKAGING}/${QUARN_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/man/quarn.6.in ${QUARN_PACKAGING}/quarn.6 @ONLY)
configure_file(packaging/man/quarn-sim.6.in ${QUARN_PACKAGING}/quarn-sim.6 @ONLY)

install(TARGETS quarn quarn-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarn PATTERN "*.po" EXCLUDE PATTERN "*.pot" EXCLUDE)
# The compiled catalogues (locale/) and the cut faces (fonts/) beside the shipped resources.
install(DIRECTORY ${QUARN_BUILT_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarn)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${QUARN_PACKAGING}/${QUARN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUARN_PACKAGING}/${QUARN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUARN_PACKAGING}/quarn.6 ${QUARN_PACKAGING}/quarn-sim.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
