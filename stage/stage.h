// The stage actor, which builds an arena from a stage file: the level mesh,
// the fog, the map's rectangles, the items and the vehicles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "core/actor.h"

class stage : public Actor {
 public:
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
  uint8_t StageCount = 0;
  std::vector<Area> InAreas;
  std::vector<Area> OutAreas;

  void DP() override;
  // False when no file was found or the reader refused it; nothing changes then.
  bool LoadStage(const std::string& name);
  void SaveStage(const std::string& name);
  void ChangeStage();
  void ChangeStageNet();
  void AddArea(const Area& area, bool inside);
  void AddArea(float sx, float sy, float ex, float ey, bool inside);
};
