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

# The manual page (section 6, games) and the package's change log, both compressed as Debian keeps
# them (gzip -n: no name or time stamp inside, so the same sources make the same files). The log's
# newest entry must be of the version being built.
find_program(PURR_GZIP gzip REQUIRED)
set(PURR_PACKAGE_MAINTAINER "Purrimeter developers <purrimeter@localhost>" CACHE STRING
    "The Maintainer field of the Debian package and the signature of its change log")
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/changelog purr_changelog_top LIMIT_COUNT 1)
if(NOT purr_changelog_top MATCHES "^purrimeter \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "docs/changelog starts with '${purr_changelog_top}': add an entry for version "
    "${PROJECT_VERSION} on top")
endif()
set(purr_doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/docs/purrimeter.6.in ${purr_doc_dir}/purrimeter.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/changelog ${purr_doc_dir}/changelog @ONLY)
foreach(doc purrimeter.6 changelog)
  add_custom_command(OUTPUT ${purr_doc_dir}/${doc}.gz
    COMMAND ${PURR_GZIP} -9 -n -c ${purr_doc_dir}/${doc} > ${purr_doc_dir}/${doc}.gz
    DEPENDS ${purr_doc_dir}/${doc} VERBATIM)
endforeach()
add_custom_target(purr_docs ALL DEPENDS ${purr_doc_dir}/purrimeter.6.gz ${purr_doc_dir}/changelog.gz)
install(FILES ${purr_doc_dir}/purrimeter.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${purr_doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
