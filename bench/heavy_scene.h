// The heaviest scene a match makes, shared by the benchmarks and the
// picture tests: the game's world at 640 x 480 in a baked game directory,
// a stage built as a match builds it, and a director keeping four vehicles
// fighting, a wreck falling, a large shot exploding and a Binder holding.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"
#include "core/world.h"
#include "stage/stage.h"

namespace heavy_scene {

// The game's world at 640 x 480 in a baked game directory, with the first
// stage built as a match builds it and the follow camera behind the player.
class Arena {
 public:
  explicit Arena(const std::filesystem::path& gameDir) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(gameDir);
    platform::Set(&platform_);
    mother::Create();
    subs::SetGLScreen(640, 480, 16, 0, false, test_::Timer);
    vector::Seed(1);
    unit::BuildTable();
    Mother* m = Actor::M;
    m->TimeScale = 1;
    auto lamp = Spawn<light>(nullptr);
    lamp->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
    m->LevelActor = Spawn<Level>(nullptr);
  }
  ~Arena() {
    mother::Release();
    light::Lights = 0;
    platform::Set(nullptr);
    std::filesystem::current_path(old_);
  }
  // Builds a stage as a match does, with its computer drivers and the player
  // in the fifth vehicle, and the match's overlay.
  void Build(const std::string& stageFile = "stage01.stg") {
    Mother* m = Actor::M;
    m->SelectedVehicle = 4;
    m->Mode = world::GAME_PLAY;
    m->OnPostRender = test_::PostRender;
    auto s = Spawn<stage>(nullptr);
    s->LoadStage(stageFile);
    s->ChangeStage();
    auto me = Iterate<myunit>();
    Vector heading = me->Rotation.toVect();
    mother::CamPos = me->Location - heading * 256 + Vector{0, 128, 0};
    mother::CamLook = mother::CamPos + heading * 512 - Vector{0, 64, 0};
  }
  void Frame() {
    platform_.BeginFrame();
    Actor::M->Tick();
  }
  const platform::HeadlessPlatform& Platform() const { return platform_; }

 private:
  platform::HeadlessPlatform platform_{16};
  std::filesystem::path old_;
};

// Keeps the fight going in a steady cycle: the four fighters never die, the
// player fires whenever it may, a Binder is laid under the first computer
// driver whenever none is left, and every 50 frames (0.8 s) a large shot
// explodes in front of the player while a wreck starts to fall beside it.
class Director : public Actor {
 public:
  static constexpr int kCycle = 50;
  std::vector<std::shared_ptr<unit>> Fighters;
  std::shared_ptr<shot2> Big;
  int FrameNo = 0;

  void Tick(float dt) override {
    auto me = Iterate<myunit>();
    for (const auto& f : Fighters) f->Life = f->Strength;
    me->DeltaTime = dt;
    me->Shot();
    if (!Iterate<trap1>()) {
      // Under the first computer driver of another team.
      for (const auto& f : Fighters) {
        if (f == me || f->Team == me->Team) continue;
        Spawn<trap1>(me.get())->Location = f->Location;
        break;
      }
    }
    Vector ahead = me->Location + me->Rotation.toVect() * 400;
    int phase = FrameNo++ % kCycle;
    if (phase == 0) {
      Big = Spawn<shot2>(me.get());
      // A wreck already falling: it throws 68 particles a frame until it goes.
      auto wreck = Spawn<enemyunit>(nullptr);
      wreck->ChangeVehicle(0);
      wreck->Team = 1;
      wreck->Location = ahead + Vector{150, 200, 0};
      wreck->Strength = 0;
      wreck->bDying = true;
      wreck->Physics = 2;
      wreck->Velocity = {0, -1, 0};
      wreck->RotationRate = {15360, 9000, 0};
    } else if (phase == 2 && Big) {
      Big->Location = ahead;
      mother::Destroy(Big.get());
      Big.reset();
    }
  }
};

// The stage files by number: 1-4 single play, 5 the network arena.
inline std::string StageFile(int64_t n) { return "stage0" + std::to_string(n) + ".stg"; }

// The heaviest scene, in its steady cycle, on a single-play stage.
// It runs the given frames (four cycles unless told) as its lead-in.
inline void HeavyScene(Arena& arena, int64_t stageNo, int leadIn = 4 * Director::kCycle) {
  auto director = Spawn<Director>(nullptr);
  arena.Build(StageFile(stageNo));
  Actor::M->bStarted = 1;
  director->Fighters = IterateAll<unit>();
  for (int i = 0; i < leadIn; i++) arena.Frame();
}

}  // namespace heavy_scene
