# Installing the game: the program, its baked data (read-only, shared by
# every player), a launcher that runs the game in each player's own folder,
# a desktop entry, the icon the baker draws, the manual page and the
# AppStream metadata software centres list the game by.
#
#                          default                      WR_GAMES_LAYOUT=ON
#   the launcher           P/bin/wobble-racer           P/games/wobble-racer
#   the game               P/libexec/wobble-racer/      P/lib/games/wobble-racer/
#   default.ini, the data  P/share/wobble-racer/        P/share/games/wobble-racer/
#   and in both:
#   P/share/applications/wobble-racer.desktop
#   P/share/icons/hicolor/NxN/apps/wobble-racer.png
#   P/share/man/man6/wobble-racer.6
#   P/share/metainfo/io.github.wobble_racer.WobbleRacer.metainfo.xml
# The games layout is Debian's for games (debian/rules turns it on).
include(GNUInstallDirs)

option(WR_GAMES_LAYOUT "Install the launcher in games/, the game in lib/games/ and the data in share/games/" OFF)
if(WR_GAMES_LAYOUT)
  set(WR_LAUNCHER_DEST games)
  set(WR_GAME_DEST lib/games/wobble-racer)
  set(WR_DATA_DEST ${CMAKE_INSTALL_DATADIR}/games/wobble-racer)
else()
  set(WR_LAUNCHER_DEST ${CMAKE_INSTALL_BINDIR})
  set(WR_GAME_DEST ${CMAKE_INSTALL_LIBEXECDIR}/wobble-racer)
  set(WR_DATA_DEST ${CMAKE_INSTALL_DATADIR}/wobble-racer)
endif()

install(TARGETS wobble-racer RUNTIME DESTINATION ${WR_GAME_DEST})

set(WR_READ_ONLY OWNER_READ GROUP_READ WORLD_READ)
install(FILES ${WR_GAME_DIR}/default.ini DESTINATION ${WR_DATA_DEST} PERMISSIONS ${WR_READ_ONLY})
# Only the folders the game reads: never a WR.ini, marker or screenshot a
# run in the build's game folder may have left.
foreach(folder Anim font hud mesh sound stage tex)
  install(DIRECTORY ${WR_GAME_DIR}/${folder} DESTINATION ${WR_DATA_DEST}
    FILE_PERMISSIONS ${WR_READ_ONLY}
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# The launcher finds the game and the data relative to itself, so the whole
# prefix may be installed anywhere (cmake --install --prefix) or moved.
file(RELATIVE_PATH WR_LAUNCH_DATA /p/${WR_LAUNCHER_DEST} /p/${WR_DATA_DEST})
file(RELATIVE_PATH WR_LAUNCH_GAME /p/${WR_LAUNCHER_DEST} /p/${WR_GAME_DEST}/wobble-racer)
configure_file(${CMAKE_SOURCE_DIR}/packaging/wobble-racer.in ${CMAKE_BINARY_DIR}/packaging/wobble-racer @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/wobble-racer DESTINATION ${WR_LAUNCHER_DEST})

# The desktop entry starts the launcher by its name on the PATH, so it holds
# no path of the install and keeps working when the install is moved (or
# packaged, and installed under another root).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wobble-racer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${WR_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wobble-racer.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.wobble_racer.WobbleRacer.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
