// Map collision: every actor with bCollideWorld is a circle on the ground
// plane that must stay inside the drivable rectangles and out of the
// obstacles. It is told once when it first leaves (HitWall) and put back at
// the nearest border every frame until it is free again.
#include "arena/map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/mother.h"

Area map::CurrentHit{};
bool map::Current = false;

namespace {

// A rectangle whose start is not below its end (or holds a NaN) has no inside.
bool Valid(const Area& a) { return a[map::sx] < a[map::ex] && a[map::sy] < a[map::ey]; }

enum class Face { MinusX, PlusX, PlusZ, MinusZ };

// The face of an obstacle (already grown by the radius) an actor at (x, z) is at.
// The split uses depth over width: a square splits along its diagonals.
Face FaceOf(const Area& r, float x, float z) {
  float s = (r[map::ey] - r[map::sy]) / (r[map::ex] - r[map::sx]);
  float dx = x - (r[map::sx] + r[map::ex]) / 2;
  float dz = z - (r[map::sy] + r[map::ey]) / 2;
  float ax = std::fabs(dx), az = s * std::fabs(dz);
  bool xFace = ax > az || (ax == az && dz < 0);
  if (xFace) return dx < 0 ? Face::MinusX : Face::PlusX;
  return dz >= 0 ? Face::PlusZ : Face::MinusZ;
}

}  // namespace

void map::AddArea(const Area& area, bool inside) { (inside ? InAreas : OutAreas).push_back(area); }
void map::AddArea(float a, float b, float c, float d, bool inside) { AddArea(Area{a, b, c, d}, inside); }

bool map::InArea(const Area& area, const Actor* actor, bool inside) {
  // An empty rectangle contains nothing and is no obstacle either; it leaves
  // no record, so the push that may follow uses a real border.
  if (!Valid(area)) return false;
  float r = inside ? actor->CollisionRadius : -actor->CollisionRadius;
  Area a{area[sx] + r, area[sy] + r, area[ex] - r, area[ey] - r};
  float x = actor->Location.X, z = actor->Location.Z;
  bool in = a[sx] <= x && x <= a[ex] && a[sy] <= z && z <= a[ey];
  if (in != inside) {
    CurrentHit = a;
    Current = inside;
  }
  return in;
}

Vector map::HitNormal(const Actor* actor) {
  Vector n{1, 1, 1};
  float x = actor->Location.X, z = actor->Location.Z;
  const Area& h = CurrentHit;
  if (Current) {
    if (x <= h[sx] || x >= h[ex]) n.X = -1;
    if (z <= h[sy] || z >= h[ey]) n.Z = -1;
  } else {
    Face f = FaceOf(h, x, z);
    if (f == Face::MinusX || f == Face::PlusX)
      n.X = -1;
    else
      n.Z = -1;
  }
  return n;
}

void map::HitProc(Actor* actor) {
  Vector& p = actor->Location;
  const Area& h = CurrentHit;
  if (Current) {
    if (p.X <= h[sx])
      p.X = h[sx];
    else if (p.X >= h[ex])
      p.X = h[ex];
    if (p.Z <= h[sy])
      p.Z = h[sy];
    else if (p.Z >= h[ey])
      p.Z = h[ey];
    return;
  }
  switch (FaceOf(h, p.X, p.Z)) {
    case Face::MinusX: p.X = h[sx]; break;
    case Face::PlusX: p.X = h[ex]; break;
    case Face::PlusZ: p.Z = h[ey]; break;
    case Face::MinusZ: p.Z = h[sy]; break;
  }
}

bool map::OnGround(float x, float z, float margin) const {
  if (std::none_of(InAreas.begin(), InAreas.end(), Valid)) return true;
  bool in = false;
  for (const Area& a : InAreas)
    in = in || (Valid(a) && a[sx] + margin <= x && x <= a[ex] - margin && a[sy] + margin <= z && z <= a[ey] - margin);
  for (const Area& a : OutAreas)
    in = in && !(Valid(a) && a[sx] - margin < x && x < a[ex] + margin && a[sy] - margin < z && z < a[ey] + margin);
  return in;
}

float map::DistanceOff(float x, float z) const {
  if (OnGround(x, z, 0)) return 0;
  float off = std::numeric_limits<float>::infinity();
  bool anyIn = false;
  for (const Area& a : InAreas) {
    if (!Valid(a)) continue;
    float dx = std::max({a[sx] - x, 0.0f, x - a[ex]}), dz = std::max({a[sy] - z, 0.0f, z - a[ey]});
    off = std::min(off, std::sqrt(dx * dx + dz * dz));
    anyIn = anyIn || (dx == 0 && dz == 0);
  }
  if (!anyIn) return off;
  // On drivable ground but inside an obstacle: the way out of it.
  float out = 0;
  for (const Area& a : OutAreas)
    if (Valid(a) && a[sx] < x && x < a[ex] && a[sy] < z && z < a[ey])
      out = std::max(out, std::min({x - a[sx], a[ex] - x, z - a[sy], a[ey] - z}));
  return out;
}

void map::Tick(float) {
  // Without drivable ground there is no stage collision; rectangles with no
  // inside count as none (there would be no border to push an actor back to).
  if (std::none_of(InAreas.begin(), InAreas.end(), Valid)) return;
  // HitWall may spawn sparks; they join the list behind the actors tested here.
  size_t count = M->Actors.size();
  for (size_t i = 0; i < count; i++) {
    Actor* a = M->Actors[i].get();
    if (!a || !a->bCollideWorld) continue;
    bool ok = false;
    for (const Area& area : InAreas) ok = InArea(area, a, true) || ok;
    for (const Area& area : OutAreas) {
      bool hit = InArea(area, a, false);
      ok = ok && !hit;
      if (!ok) HitProc(a);
    }
    if (ok) {
      a->bWallHit = false;
    } else {
      if (!a->bWallHit) {
        a->bWallHit = true;
        a->HitWall();
      }
      HitProc(a);
    }
  }
}
