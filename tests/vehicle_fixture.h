// Test fixture for vehicles: a world manager with the match running, the
// build's baked meshes, animations and sounds, a seeded random source and
// helpers to place vehicles and run the frame loop.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>

#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "math/vector.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

class VehicleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* folder : {"mesh", "Anim", "sound", "tex"})
      std::filesystem::create_directory_symlink(BakedDir() / folder, folder);
    vector::Seed(1234);
    vector::Frand_Value = 10.0f;
    unit::BuildTable();
    Actor::M->bStarted = 1;
    Frame();  // the clock's first frame has no length
  }
  void TearDown() override {
    vector::Frand_Value = 10.0f;
    WorldTest::TearDown();
  }

  // A vehicle of the given row at a place on the ground, facing yaw, after
  // the frame of its first tick (which gives it its life).
  template <class T>
  std::shared_ptr<T> Place(int row, Vector at, float yaw, int team = 0) {
    auto u = Spawn<T>(nullptr);
    u->ChangeVehicle(row);
    u->VehicleType = row;
    u->Location = at;
    u->Rotation = {0, yaw, 0};
    u->Team = team;
    Frame();
    return u;
  }

  // Frame time of the loop, in seconds: the platform's 16 ms step times the scale.
  void SetStep(float seconds) { Actor::M->TimeScale = seconds / 0.016f; }
  float Step() const { return Actor::M->TimeScale * 0.016f; }

  // Runs frames for about the given time; returns the frames run.
  int Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / Step()));
    for (int i = 0; i < frames; i++) Frame();
    return frames;
  }

  void Hold(int key, bool down = true) { platform_->SetKey(key, down); }

  static bool Listed(const Actor* a) {
    for (const auto& x : Actor::M->Actors)
      if (x.get() == a) return true;
    return false;
  }

  // Actors of class T spawned during the last frame (not yet ticked).
  template <class T>
  static int Fresh() {
    int n = 0;
    for (const auto& a : IterateAll<T>())
      if (!a->bFirstTickDone) n++;
    return n;
  }

  static constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276;
  static constexpr int kZ = 122, kX = 120, kC = 99;
};
