// Fixture of the weapon and effect tests: a fresh seeded world with vehicles
// placed by hand (no match is running, so nobody drives them, and they stay
// where they are put: the pushes they get show in their velocity) and helpers
// that count actors by class.
#pragma once

#include <typeinfo>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/registry.h"
#include "tests/world_fixture.h"

class WeaponTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    vector::Seed(1);
    Actor::M->bStarted = 0;
    // The first frame of the clock has no length; the later ones 16 ms.
    Frame();
  }

  // A vehicle at `at` facing `yaw`, with the touch circle of every vehicle and full life.
  template <class T>
  std::shared_ptr<T> Vehicle(int team, const Vector& at, float yaw = 0) {
    auto v = Spawn<T>(nullptr);
    v->Team = team;
    v->Location = at;
    v->Rotation = {0, yaw, 0};
    v->bCollideActors = true;
    v->CollisionRadius = 40;
    v->Strength = 100;
    v->Life = 100;
    v->bMovable = false;
    // Life is set from Strength on the first tick; have it behind us.
    v->Tick(0);
    return v;
  }

  // Live actors that are a T (subclasses included).
  template <class T>
  static int Count() {
    return static_cast<int>(IterateAll<T>().size());
  }
  // Live actors of exactly the class T.
  template <class T>
  static int CountExact() {
    int n = 0;
    for (const auto& a : Actor::M->Actors)
      if (a && typeid(*a) == typeid(T)) n++;
    return n;
  }
  static constexpr float kDt = 0.016f;
};
