// The map actor, which keeps vehicles and shots inside the arena.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/actor.h"
#include "arena/stage_file.h"

class map : public Actor {
 public:
  // Indices into an area.
  static constexpr uint8_t sx = 0, sy = 1, ex = 2, ey = 3;
  // The rectangle of the last failed test, moved by the actor's radius, and
  // whether it was a drivable rectangle (true) or an obstacle (false).
  static Area CurrentHit;
  static bool Current;

  std::vector<Area> InAreas;
  std::vector<Area> OutAreas;

  void AddArea(const Area& area, bool inside);
  void AddArea(float sx, float sy, float ex, float ey, bool inside);
  // The collision pass over every actor with bCollideWorld.
  void Tick(float dt) override;

  static bool InArea(const Area& area, const Actor* actor, bool inside);
  // True when the point (x, z) is on the drivable ground: margin or more
  // inside a drivable rectangle and outside every obstacle grown by margin.
  // Without drivable ground every point is on it.
  bool OnGround(float x, float z, float margin) const;
  // How far the point is off the drivable ground: to the nearest drivable
  // rectangle, or out of the obstacle it is in; 0 on the ground.
  float DistanceOff(float x, float z) const;
  static Vector HitNormal(const Actor* actor);
  static void HitProc(Actor* actor);
};
