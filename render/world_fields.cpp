// The world's fields as the renderer sees them.
#include "render/world_fields.h"

namespace subs {

namespace {
WorldFields g_fields;
}  // namespace

// Copies the pointers, not the values behind them, so those fields must outlive their use here or
// be taken back first.
void SetWorldFields(const WorldFields& fields) { g_fields = fields; }

void StoreScreen(platform::Screen* screen, float scaleX, float scaleY) {
  // Each pointer is tested on its own: with ScaleX null, a scale of 2 is dropped and ScreenScaleX
  // still returns 1.
  if (g_fields.ScaleX) *g_fields.ScaleX = scaleX;
  if (g_fields.ScaleY) *g_fields.ScaleY = scaleY;
  if (g_fields.Surface) *g_fields.Surface = screen;
}

float ScreenScaleX() { return g_fields.ScaleX ? *g_fields.ScaleX : 1.0f; }
float ScreenScaleY() { return g_fields.ScaleY ? *g_fields.ScaleY : 1.0f; }
float GameTime() { return g_fields.GameTime ? *g_fields.GameTime : 0.0f; }

Image* LoadTexture(const std::string& name) { return g_fields.LoadImage ? g_fields.LoadImage(name) : nullptr; }

}  // namespace subs
