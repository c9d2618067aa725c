// Benchmark of a match-like frame drawn from the baked data: the first
// arena's level mesh and four animated vehicles under the follow camera,
// alone with its costs, and paired (the two ways of drawing in turns).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/frame_cost.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"

namespace {

class Driving : public Actor {
 public:
  void DP() override {
    Actor::DP();
    bMovable = true;
    RotationRate = {0, 8000, 0};
  }
};

// Runs the benchmark's frames over the match-like scene: each measured alone
// with its costs, or paired, the two ways of drawing taking turns.
void MatchScene(benchmark::State& state, bool paired) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(WR_GAME_DIR);
  platform::HeadlessPlatform headless(16);
  platform::Set(&headless);
  mother::Create();
  subs::SetGLScreen(640, 480, 16, 0, false, test_::Timer);
  Mother* m = Actor::M;
  m->TimeScale = 1;
  auto lamp = Spawn<light>(nullptr);
  lamp->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
  auto level = Spawn<Level>(nullptr);
  m->LevelActor = level;
  level->Mesh("level01.msh");
  m->bFog = true;
  m->FogStart = 3000;
  m->FogEnd = 13000;
  const char* meshes[4][2] = {{"unit.msh", "unit.va"}, {"unit2.msh", "unit2.va"}, {"unit4.msh", "unit3.va"},
                              {"unit6.msh", "unit4.va"}};
  for (int i = 0; i < 4; i++) {
    auto car = Spawn<Driving>(nullptr);
    car->Mesh(meshes[i][0]);
    car->Anims(meshes[i][1]);
    car->LoopAnim("Run");
    car->Location = {static_cast<float>(i * 150 - 225), 0, 300};
  }
  mother::CamPos = {0, 128, -100};
  mother::CamLook = {0, 64, 400};
  auto frame = [&] {
    headless.BeginFrame();
    m->Tick();
  };
  if (paired) {
    frame_cost::PairedFrames(state, headless, frame);
  } else {
    frame_cost::Sum cost;
    for (auto _ : state) frame_cost::Measure(headless, frame, cost);
    frame_cost::Report(state, cost, "", false);
  }
  mother::Release();
  light::Lights = 0;
  platform::Set(nullptr);
  std::filesystem::current_path(old);
}
void BM_MatchFrame(benchmark::State& state) { MatchScene(state, false); }
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

void BM_MatchFramePaired(benchmark::State& state) { MatchScene(state, true); }
BENCHMARK(BM_MatchFramePaired)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
