// hud: an actor that shows one picture in the 2D pass.
#pragma once

#include <string>

#include "core/actor.h"
#include "render/image.h"

class hud : public Actor {
 public:
  Image* HudImage = nullptr;
  std::string HudImageName;

  void DP() override;
  void Begin() override;
  // The picture, in the 2D pass (at the end of each tick, and again in a
  // frame that draws with no world step).
  void DrawStep() override;
};
