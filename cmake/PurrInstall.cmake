# What `cmake --install` puts under the prefix: the program, its content (the data tables and the
# built art, fonts and sounds) in share/purrimeter/assets, where the program looks for it relative to
# itself, and the desktop's menu entry and icons. The .deb package (cmake/PurrPackage.cmake) is this.
install(TARGETS purrimeter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data tables the game reads (text, maps, scene settings, font settings); the art and sound
# sources and the folder notes stay behind.
install(DIRECTORY ${PURR_SOURCE_ASSETS}/ DESTINATION ${PURR_INSTALL_ASSETS_DIR}
  FILES_MATCHING PATTERN "*.json"
  PATTERN "art" EXCLUDE
  PATTERN "sound" EXCLUDE)

if(TARGET purr_assets)
  install(DIRECTORY ${PURR_BUILD_ASSETS_DIR}/atlas DESTINATION ${PURR_INSTALL_ASSETS_DIR}
    FILES_MATCHING PATTERN "*.json" PATTERN "*.png")
  install(DIRECTORY ${PURR_BUILD_ASSETS_DIR}/fonts DESTINATION ${PURR_INSTALL_ASSETS_DIR}
    FILES_MATCHING PATTERN "*.otf" PATTERN "*.ttf")
  install(DIRECTORY ${PURR_BUILD_ASSETS_DIR}/sound DESTINATION ${PURR_INSTALL_ASSETS_DIR}
    FILES_MATCHING PATTERN "*.wav" PATTERN "*.ogg")
  foreach(size ${PURR_ICON_SIZES})
    install(FILES ${PURR_BUILD_ASSETS_DIR}/icons/${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME purrimeter.png)
  endforeach()
  install(FILES ${PURR_BUILD_ASSETS_DIR}/icons/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME purrimeter.svg)
else()
  message(WARNING "PURR_BUILD_ASSETS is OFF: an install holds no art, fonts, sounds or icons")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/src/app/desktop/purrimeter.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
