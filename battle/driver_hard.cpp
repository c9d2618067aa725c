// The Hard driver: where it wants to go (the point its shot would meet the
// player, from the side when the player aims at it, away when chased), turned
// aside from the walls, reached by driving or by backing round.
#include "battle/driver_hard.h"

#include <algorithm>
#include <cmath>

#include "battle/driver_ground.h"
#include "battle/shot.h"
#include "core/registry.h"
#include "arena/map.h"

namespace driver_hard {

namespace {

using driver_ground::Ground;
using driver_ground::kPi;
using driver_ground::Side;
using driver_ground::Turn;

// How far from a wall (beyond the vehicle's radius) the way counts as blocked.
constexpr float kWallMargin = 40;
// The player aims at it within this cosine (about 25 degrees): it comes in from the side.
constexpr float kInSights = 0.9f;
// It backs round when its wish is this far behind it, and drives on once it is this far ahead.
constexpr float kBackRound = -0.2f, kDriveOn = 0.6f;

// The turns aside it tries, each way, up to half a turn.
constexpr int kTurnSteps = 36;

bool Inside(const Area& a, float x, float z, float grow) {
  return a[map::sx] - grow <= x && x <= a[map::ex] + grow && a[map::sy] - grow <= z && z <= a[map::ey] + grow;
}

// A vehicle of this radius could stand at p without touching a wall.
bool Clear(const map* arena, const Vector& p, float radius) {
  float m = radius + kWallMargin;
  bool inside = false;
  for (const Area& a : arena->InAreas) inside = inside || Inside(a, p.X, p.Z, -m);
  if (!inside) return false;
  for (const Area& a : arena->OutAreas)
    if (a[map::sx] < a[map::ex] && a[map::sy] < a[map::ey] && Inside(a, p.X, p.Z, m)) return false;
  return true;
}

// How far along `dir` the way stays clear, up to `reach`.
float FreeRun(const unit& self, const map* arena, const Vector& dir, float reach) {
  constexpr float kStep = 20;
  for (float s = kStep; s <= reach; s += kStep)
    if (!Clear(arena, self.Location + dir * s, self.CollisionRadius)) return s - kStep;
  return reach;
}

bool HasGround(const map* arena) {
  if (!arena) return false;
  for (const Area& a : arena->InAreas)
    if (a[map::sx] < a[map::ex] && a[map::sy] < a[map::ey]) return true;
  return false;
}

}  // namespace

Vector ClearHeading(const unit& self, Vector want, const map* arena) {
  if (!HasGround(arena)) return want;
  float reach = kLookAhead + Ground(self.Velocity).vsize() * 0.35f;
  if (FreeRun(self, arena, want, reach) >= reach) return want;
  // The side it already slides or points to wins a tie.
  Vector lean = Ground(self.Velocity).vsize() > 1 ? Ground(self.Velocity) : Ground(self.Rotation.toVect());
  bool plusFirst = Side(want, lean) >= 0;
  // The smallest turn aside that clears the way; with no way clear, the longest run.
  Vector best = want;
  float bestRun = -1;
  for (int k = 1; k <= kTurnSteps; k++) {
    float angle = static_cast<float>(k) * kPi / kTurnSteps;
    for (float sign : {plusFirst ? 1.0f : -1.0f, plusFirst ? -1.0f : 1.0f}) {
      Vector c = Turn(want, sign * angle);
      float run = FreeRun(self, arena, c, reach);
      if (run >= reach) return c;
      if (run > bestRun) {
        bestRun = run;
        best = c;
      }
    }
  }
  return best;
}

Vector LeadPoint(const unit& self, const unit& target) {
  Vector d = Ground(target.Location - self.Location);
  Vector v = Ground(target.Velocity);
  float a = vector::Dot(v, v) - shot::Speed * shot::Speed;
  float b = 2 * vector::Dot(d, v);
  float c = vector::Dot(d, d);
  float disc = b * b - 4 * a * c;
  if (a >= 0 || disc < 0) return Ground(target.Location);
  float t = (-b - std::sqrt(disc)) / (2 * a);
  return Ground(target.Location + v * std::max(t, 0.0f));
}

float ShotMiss(const unit& self, const unit& target) {
  Vector f = Ground(self.Rotation.toVect()).unit();
  Vector start = Ground(self.Location + f * 64);
  Vector d = Ground(target.Location) - start;
  Vector dir = f;
  if (vector::Dot(d.unit(), f) > shot::AimCone) dir = d.unit();  // the shot's aim assist
  Vector w = Ground(target.Velocity) - dir * shot::Speed;
  float t = std::clamp(-vector::Dot(d, w) / vector::Dot(w, w), 0.0f, 3.0f);
  return (d + w * t).vsize();
}

Controls Decide(unit& self, const unit& target, DriverMemory* memory) {
  Vector h = Ground(self.Rotation.toVect()).unit();
  Vector toTarget = Ground(target.Location - self.Location);
  float dist = toTarget.vsize();
  Vector dirT = dist > 0 ? toTarget * (1 / dist) : h;
  Vector tHead = Ground(target.Rotation.toVect()).unit();
  float myAim = vector::Dot(dirT, h);
  float playerAim = vector::Dot(dirT * -1, tHead);
  bool chased = dist < 600 && myAim < -0.3f && playerAim > 0.8f;

  Vector want = Ground(LeadPoint(self, target) - self.Location).unit();
  if (chased) {
    want = (h - dirT).unit();  // away, without a full turn
  } else if (playerAim > kInSights && dist > 350) {
    // In the player's sights: come in from the side it is already on.
    Vector a = Turn(want, kPi / 4), b = Turn(want, -kPi / 4);
    want = Side(tHead, dirT * -1) * Side(tHead, a) > 0 ? a : b;
  }
  const map* arena = Iterate<map>().get();
  want = ClearHeading(self, want, arena);
  float onCourse = vector::Dot(h, want);

  if (!memory->Reversing && onCourse < kBackRound && dist < 1200 && !chased) memory->Reversing = true;
  if (memory->Reversing && (onCourse > kDriveOn || chased)) memory->Reversing = false;

  Controls c;
  if (memory->Reversing) {
    c.Back = true;
  } else if (dist < 300 && myAim > 0.9f && self.Speed > 30 && !chased) {
    c.Back = true;  // close and lined up: slow down to keep the aim
  } else {
    c.Forward = true;
  }
  c.Fire = dist < 1500 && ShotMiss(self, target) < 50;
  if (self.BoostTime == 0) {
    bool closeIn = dist > 900 && onCourse > 0.995f && myAim > 0.99f &&
                   (!HasGround(arena) || FreeRun(self, arena, h, 1500) >= 1500);
    c.Boost = chased || closeIn;
  }
  c.Trap = (chased && dist < 450) || (dist < 250 && myAim < -0.5f);
  if (self.BoostTime > 4) {
    c.Forward = true;
    c.Back = false;
  }

  // Steer toward the wish at the computer driver's fullest turn (what its
  // easing gives for a wish square to the heading), backing round too.
  float rate = self.DeltaTime * std::fabs(self.Speed) * 0.01f * self.Handling;
  float most = std::atan(rate);
  float off = std::acos(std::clamp(onCourse, -1.0f, 1.0f));
  if (off <= most)
    self.Rotation = want.toRot();
  else if (most > 0)
    self.Rotation = Turn(h, Side(h, want) >= 0 ? most : -most).toRot();
  return c;
}

}  // namespace driver_hard
