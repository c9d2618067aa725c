// The game's working directory as the build baked it. Tests read the baked
// files there and never write into it.
#pragma once

#include <filesystem>

inline const std::filesystem::path& BakedDir() {
  static const std::filesystem::path dir(WR_GAME_DIR);
  return dir;
}
