// The world's fixed settings: gravity, the virtual 2D screen, the resource
// folders, the unlock marker files and the game modes.
#pragma once

#include <string>
#include <vector>

#include "render/world_fields.h"

namespace world {

constexpr float Gravity = 800.0f;
constexpr float BaseX = subs::kBaseX;
constexpr float BaseY = subs::kBaseY;
inline const std::string GameTitle = "Wobble Racer";
inline const std::string VersionID = "1.00";

inline const std::vector<std::string> MeshDir = {"mesh"};
inline const std::vector<std::string> ImageDir = {"hud", "image", "tex"};
inline const std::vector<std::string> FontDir = {"font"};
inline const std::vector<std::string> AnimDir = {"Anim"};
inline const std::vector<std::string> SoundDir = {"sound"};
inline const std::vector<std::string> StageDir = {"stage"};

// The unlock markers and their contents.
inline const std::string cDatFile = "wr.dat";
inline const std::string cDatFile2 = "wr2.dat";
extern const float cData[8];
extern const float cData2[8];

constexpr int GAME_PLAY = 0;
constexpr int GAME_TITLE = 1;
constexpr int GAME_SELECT = 2;
constexpr int GAME_NET = 3;
constexpr int GAME_END = 4;
constexpr int GAME_OPTIONS = 5;  // the options screen, from the title
constexpr int GAME_SELECT2 = 6;  // two players' turntables, one in each half
constexpr int GAME_CHOOSE = 7;   // the first single play's difficulty question
constexpr int GAME_CONTROLS = 8; // both players' keys, from the options

}  // namespace world
