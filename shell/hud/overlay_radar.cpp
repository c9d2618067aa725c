// The radar draws what the world holds: the map actor's rectangles and the
// vehicles and traps where they stand, scaled to fit the square.
#include "shell/hud/overlay_radar.h"

#include <algorithm>
#include <memory>

#include "battle/myunit.h"
#include "battle/trap.h"
#include "battle/unit.h"
#include "core/registry.h"
#include "render/subs.h"
#include "arena/map.h"
#include "shell/settings/options.h"
#include "shell/twoplayer/split.h"

namespace overlay::radar {

namespace {

bool shown = true;

bool Valid(const Area& a) { return a[map::sx] < a[map::ex] && a[map::sy] < a[map::ey]; }

// World ground (x, z) to the radar's square: the arena's bounds fitted in,
// centred, +Z up and -X to the right (as seen driving along +Z).
struct Fit {
  Square sq{kLeft, kTop, kSide};
  float cx = 0, cz = 0, scale = 0;
  float X(float x) const { return sq.Left + sq.Side / 2 - (x - cx) * scale; }
  float Y(float z) const { return sq.Top + sq.Side / 2 - (z - cz) * scale; }
};

// A mark, held inside the square (a vehicle against a wall is drawn at
// the square's edge, not past it).
void Dot(const Fit& f, const Vector& at, float size, const Color& colour) {
  float x = std::clamp(f.X(at.X), f.sq.Left + size / 2, f.sq.Left + f.sq.Side - size / 2);
  float y = std::clamp(f.Y(at.Z), f.sq.Top + size / 2, f.sq.Top + f.sq.Side - size / 2);
  subs::DrawRect(x - size / 2, y - size / 2, size, size, colour, false);
}

// The rectangle's corners on the radar, as a DrawRect.
void Box(const Fit& f, const Area& a, const Color& colour, bool outline) {
  float left = f.X(a[map::ex]), right = f.X(a[map::sx]);
  float top = f.Y(a[map::ey]), bottom = f.Y(a[map::sy]);
  subs::DrawRect(left, top, right - left, bottom - top, colour, outline);
}

}  // namespace

Square SquareOn(const subs::Layer& layer) {
  return {kLeft + layer.Right - 320, kTop + layer.Bottom - 240, kSide};
}

bool Shown() { return shown && options::Number("Radar") != 0; }
void Show(bool s) { shown = s; }

Color TeamColour(int team) {
  static const Color kTeams[4] = {{0.3f, 0.6f, 1, 1}, {1, 0.3f, 0.2f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 1, 0.3f, 1}};
  return kTeams[static_cast<unsigned>(team) % 4];
}

void Draw() {
  if (!shown) return;
  std::shared_ptr<map> arena = Iterate<map>();
  if (!arena) return;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool any = false;
  for (const Area& a : arena->InAreas) {
    if (!Valid(a)) continue;
    minX = any ? std::min(minX, a[map::sx]) : a[map::sx];
    maxX = any ? std::max(maxX, a[map::ex]) : a[map::ex];
    minZ = any ? std::min(minZ, a[map::sy]) : a[map::sy];
    maxZ = any ? std::max(maxZ, a[map::ey]) : a[map::ey];
    any = true;
  }
  if (!any) return;
  Fit f;
  f.sq = SquareOn(subs::CurrentLayer());
  f.cx = (minX + maxX) / 2;
  f.cz = (minZ + maxZ) / 2;
  f.scale = (f.sq.Side - 8) / std::max(maxX - minX, maxZ - minZ);

  subs::DrawRect(f.sq.Left, f.sq.Top, f.sq.Side, f.sq.Side, {0, 0, 0, 0.45f}, false);
  for (const Area& a : arena->InAreas)
    if (Valid(a)) Box(f, a, {1, 1, 1, 0.7f}, true);
  for (const Area& a : arena->OutAreas)
    if (Valid(a)) Box(f, a, {0.6f, 0.6f, 0.6f, 0.6f}, false);
  for (const auto& t : IterateAll<trap>()) Dot(f, t->Location, 2, {1, 1, 0.6f, 0.8f});
  // "You" is the vehicle of the half being drawn (the first player's
  // vehicle on a whole screen).
  std::shared_ptr<myunit> player = split::On() ? split::Vehicle(split::DrawingPlayer()) : Iterate<myunit>();
  for (const auto& u : IterateAll<unit>()) {
    if (u.get() == player.get()) continue;
    Color c = TeamColour(u->Team);
    if (u->Life <= 0) c.A = 0.35f;
    Dot(f, u->Location, 5, c);
  }
  if (player) {
    Vector ahead = player->Location + player->Rotation.toVect() * (6 / f.scale);
    Dot(f, player->Location, 6, {1, 1, 1, 1});
    Dot(f, ahead, 3, {1, 1, 1, 1});
  }
}

}  // namespace overlay::radar
