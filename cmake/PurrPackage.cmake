# The Debian package: `cmake --build --preset release --target package` writes
# build/release/purrimeter_<version>_<arch>.deb, the install (cmake/PurrInstall.cmake) under /usr.
# Its library dependencies are read from the program by dpkg-shlibdeps (Debian's dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME purrimeter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Purrimeter")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge-defence game with cats")
# (Lines of the long description kept under 80 columns, as Debian's tools expect.)
set(CPACK_PACKAGE_DESCRIPTION
    "Summon cats, merge two of a kind into a stronger one and place them beside a\nwinding road, where they hold back waves of friendly monsters stage after\nstage. Cards, boxes, boosts and ten languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# (PURR_PACKAGE_MAINTAINER is set with the change log, in cmake/PurrInstall.cmake.)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PURR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws through OpenGL, which SDL opens only at run time, so dpkg-shlibdeps cannot see it.
# Without it SDL falls back to its software renderer: the same picture, at a far higher cost to the
# processor.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
# Text outside the game's own tables falls back to the system's CJK collection.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS fonts-noto-cjk)
include(CPack)
