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
  void Tick(float dt) override;
};
