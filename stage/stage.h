// The stage actor, which builds an arena from a stage file: the level mesh,
// the fog, the map's rectangles, the items and the vehicles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "core/actor.h"

// The stage file's fields are the stage's own: a load replaces them whole.
class stage : public Actor, public StageFile {
 public:
  uint8_t StageCount = 0;

  void DP() override;
  // False when no file was found or the reader refused it; nothing changes then.
  bool LoadStage(const std::string& name);
  void SaveStage(const std::string& name);
  void ChangeStage();
  void ChangeStageNet();
  void AddArea(const Area& area, bool inside);
  void AddArea(float sx, float sy, float ex, float ey, bool inside);
};
