// What the drawing needs of the world it draws: the window surface and the
// 2D layer's scale, which the screen set-up stores; the game time the
// scrolling textures follow; and the picture cache that meshes take their
// textures from. The world manager owns them all and hands them over when
// it is made, so the renderer never reads the world manager itself.
#pragma once

#include <string>

#include "platform/platform.h"

struct Image;

namespace subs {

// The 2D layer's virtual screen, whatever the window's size.
constexpr float kBaseX = 640.0f;
constexpr float kBaseY = 480.0f;

struct WorldFields {
  platform::Screen** Surface = nullptr;
  float* ScaleX = nullptr;
  float* ScaleY = nullptr;
  const float* GameTime = nullptr;
  Image* (*LoadImage)(const std::string& name) = nullptr;
};

// Hands the world's fields to the renderer; WorldFields{} takes them back
// (the 2D scale is then 1, the game time 0, and meshes get no textures).
void SetWorldFields(const WorldFields& fields);

// The screen set-up's results, stored in the world's fields.
void StoreScreen(platform::Screen* screen, float scaleX, float scaleY);
float ScreenScaleX();
float ScreenScaleY();
float GameTime();
// A texture by file name through the world's picture cache; null without one.
Image* LoadTexture(const std::string& name);

}  // namespace subs
