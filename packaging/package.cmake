# The Debian package (scripts/package.sh): CPack's DEB generator over the
# install rules, with everything under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wobble-racer)
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_VENDOR "Wobble Racer")
set(CPACK_PACKAGE_CONTACT "Wobble Racer developers <wobble-racer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D vehicle-battle game")
set(CPACK_PACKAGE_DESCRIPTION "Drive one of five armed vehicles against up to three computer drivers over a chain of arenas, or fight a friend over a LAN.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # wobble-racer_1.00_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the game loads (SDL 1.2, SDL_mixer 1.2, GL and GLU), named by hand so
# that the package builds the same on every machine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libsdl1.2debian (>= 1.2.15), libsdl-mixer1.2 (>= 1.2.12), libgl1, libopengl0, libglu1-mesa | libglu1")
# The software GL driver, for machines without a graphics driver of their own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
