// The ".stg" stage file: the arena's level mesh, colours, fog, start points
// and collision rectangles, read and written field for field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/vector.h"

using Area = std::array<float, 4>;  // sx, sy, ex, ey on the ground plane (world X, world Z)

struct StageFile {
  Vector EnemyStart[3];
  Vector PlayerStart;
  float BackColor[3] = {0, 0, 0};
  std::string LevelMesh;
  std::string NextStage;
  std::string Title;
  float FogStart = 0;
  float FogEnd = 0;
  float Scale = 1;
  uint8_t EnemyNum = 0;
  bool bFog = false;
  std::vector<Area> InAreas;
  std::vector<Area> OutAreas;
};

// The bytes of a stage file.
std::string EncodeStage(const StageFile& stage);
// False for a file shorter than its header announces or with more than
// three computer drivers; *out is then unchanged.
bool DecodeStage(const std::string& bytes, StageFile* out);
