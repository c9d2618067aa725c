# Installing the game: the program, its baked data (read-only, shared by
# every player), a launcher that runs the game in each player's own folder,
# a desktop entry and the icon the baker draws.
#
#   P/bin/wobble-racer                       the launcher
#   P/libexec/wobble-racer/wobble-racer      the game
#   P/share/wobble-racer/                    default.ini and the data folders
#   P/share/applications/wobble-racer.desktop
#   P/share/icons/hicolor/NxN/apps/wobble-racer.png
include(GNUInstallDirs)

set(WR_DATA_DEST ${CMAKE_INSTALL_DATADIR}/wobble-racer)
set(WR_GAME_DEST ${CMAKE_INSTALL_LIBEXECDIR}/wobble-racer)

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
file(RELATIVE_PATH WR_LAUNCH_DATA /p/${CMAKE_INSTALL_BINDIR} /p/${WR_DATA_DEST})
file(RELATIVE_PATH WR_LAUNCH_GAME /p/${CMAKE_INSTALL_BINDIR} /p/${WR_GAME_DEST}/wobble-racer)
configure_file(${CMAKE_SOURCE_DIR}/packaging/wobble-racer.in ${CMAKE_BINARY_DIR}/packaging/wobble-racer @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/wobble-racer DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry starts the launcher by its name on the PATH, so it holds
# no path of the install and keeps working when the install is moved (or
# packaged, and installed under another root).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wobble-racer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(DIRECTORY ${WR_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
