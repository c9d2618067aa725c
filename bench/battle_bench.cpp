// Benchmarks of a match frame on the baked data at 640 x 480, in one run so
// the figures compare: the empty frame (clear and swap), each arena's level
// mesh alone under the match camera, the heaviest scene a match makes (four
// vehicles fighting, a wreck falling, a large shot exploding, a Binder
// holding, the overlay drawn, with the GL draws its batched effects take)
// and that scene's world step with the drawing switched off, the heaviest
// scene and the bare arenas drawn both ways in turns (paired); the heaviest
// scene on a shared screen, drawn twice; and what a particle costs in
// allocations, to make and per frame once it lives. The
// frame benchmarks measure the process's CPU time, so Mesa's drawing threads
// count, beside the wall-clock time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "bench/alloc_count.h"
#include "bench/frame_cost.h"
#include "bench/heavy_scene.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "platform/headless/headless_platform.h"
#include "render/mesh_batch.h"
#include "render/subs.h"
#include "shell/twoplayer/split.h"
#include "shell/test_.h"
#include "core/world.h"
#include "stage/stage.h"

namespace {

using heavy_scene::Arena;
using heavy_scene::Director;
using heavy_scene::HeavyScene;
using heavy_scene::StageFile;

// The frame benchmarks report the world's actors and the time per live actor.
void Report(benchmark::State& state, uint64_t actorSum) {
  double frames = static_cast<double>(state.iterations());
  state.counters["actors"] = static_cast<double>(actorSum) / frames;
  state.counters["per_actor"] = benchmark::Counter(static_cast<double>(actorSum),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Clear and swap, nothing else: the world manager's frame with no actors.
void BM_EmptyFrame(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  Actor::M->LevelActor.reset();
  for (const auto& a : IterateAll<Actor>()) mother::Destroy(a.get());
  arena.Frame();
  for (auto _ : state) arena.Frame();
  state.counters["actors"] = static_cast<double>(Actor::M->Actors.size());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1);

// Each arena's level mesh alone under the match camera (the lamp, the map
// and the stage actors stay; they draw nothing).
void BM_BareArenaFrame(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  arena.Build(StageFile(state.range(0)));
  Actor::M->OnPostRender = nullptr;
  KillAll<unit>();
  arena.Frame();
  for (auto _ : state) arena.Frame();
  state.counters["actors"] = static_cast<double>(Actor::M->Actors.size());
}
BENCHMARK(BM_BareArenaFrame)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1);

void BM_BattleFrame(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  HeavyScene(arena, state.range(0));
  double peak = 0;
  uint64_t actors = 0, allocs = 0, held = 0;
  frame_cost::Sum cost;
  for (auto _ : state) {
    uint64_t before = alloc_count::Total();
    auto start = std::chrono::steady_clock::now();
    frame_cost::Measure(arena.Platform(), [&] { arena.Frame(); }, cost);
    peak = std::max(peak, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocs += alloc_count::Total() - before;
    actors += Actor::M->Actors.size();
    auto binder = Iterate<trap1>();
    if (binder && binder->Victim) held++;
  }
  double frames = static_cast<double>(state.iterations());
  Report(state, actors);
  state.counters["peak_ms"] = peak;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["binder_holding"] = static_cast<double>(held) / frames;
  frame_cost::Report(state, cost, "", false);
}
BENCHMARK(BM_BattleFrame)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);

// The heaviest scene drawn the reference way and the fast way in turns,
// frame by frame in one world: the before and after of the same frames.
void BM_BattleFramePaired(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  HeavyScene(arena, state.range(0));
  frame_cost::PairedFrames(state, arena.Platform(), [&] { arena.Frame(); });
}
BENCHMARK(BM_BattleFramePaired)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MinTime(4);

// The bare arena the same way.
void BM_BareArenaFramePaired(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  arena.Build(StageFile(state.range(0)));
  Actor::M->OnPostRender = nullptr;
  KillAll<unit>();
  arena.Frame();
  frame_cost::PairedFrames(state, arena.Platform(), [&] { arena.Frame(); });
}
BENCHMARK(BM_BareArenaFramePaired)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MinTime(2);

// The stage of the range's number on a shared screen, fought a while.
void StartSplitFight(Arena& arena, benchmark::State& state) {
  auto director = Spawn<Director>(nullptr);
  arena.Build(StageFile(state.range(0)));
  test_::myStage = Iterate<stage>();
  split::Start(split::Mode::Together);
  split::StageBuilt(4, 1);
  Actor::M->bStarted = 1;
  director->Fighters = IterateAll<unit>();
  for (int i = 0; i < 4 * Director::kCycle; i++) {
    arena.Frame();
    split::FollowSecond();
  }
}

// The same scene on a shared screen: player 2's vehicle beside player 1's,
// the world stepped once and drawn in two halves, each with its camera and
// its overlay.
void BM_SplitScreenFrame(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  StartSplitFight(arena, state);
  uint64_t actors = 0;
  for (auto _ : state) {
    arena.Frame();
    split::FollowSecond();
    actors += Actor::M->Actors.size();
  }
  Report(state, actors);
  split::Stop();
  test_::myStage.reset();
}
BENCHMARK(BM_SplitScreenFrame)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);

// The shared screen with its batched effects posed once for both views and
// posed again for the second, in turns frame by frame (once, again, again,
// once, ...): the main thread's CPU time a frame each way and their ratio.
void BM_SplitScreenPosedOnce(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  StartSplitFight(arena, state);
  double once = 0, again = 0;
  int64_t turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; k++) {
      bool onceFirst = (turn++ / 2) % 2 == 0;
      bool useOnce = (k == 0) == onceFirst;
      mesh_batch::SetPoseOnce(useOnce);
      double cpu = frame_cost::ThreadSeconds();
      arena.Frame();
      split::FollowSecond();
      (useOnce ? once : again) += frame_cost::ThreadSeconds() - cpu;
    }
  }
  mesh_batch::SetPoseOnce(true);
  double n = static_cast<double>(state.iterations());
  state.counters["main_once_ms"] = once * 1e3 / n;
  state.counters["main_again_ms"] = again * 1e3 / n;
  state.counters["main_ratio"] = once > 0 ? again / once : 0;
  split::Stop();
  test_::myStage.reset();
}
BENCHMARK(BM_SplitScreenPosedOnce)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same scene's world step: every tick, touch and removal, with the
// drawing and the overlay switched off.
void BM_BattleStep(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  // Drawing changes nothing in the world, so the lead-in runs without it too.
  Actor::M->bDrawWorld = false;
  HeavyScene(arena, state.range(0));
  Actor::M->OnPostRender = nullptr;
  uint64_t actors = 0;
  for (auto _ : state) {
    arena.Frame();
    actors += Actor::M->Actors.size();
  }
  Report(state, actors);
}
BENCHMARK(BM_BattleStep)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->MinTime(1);

// Allocations made by spawning one particle once its mesh is cached: one,
// the actor itself.
template <class T>
void BM_ParticleSpawn(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  Spawn<T>(nullptr);
  arena.Frame();
  uint64_t allocs = 0;
  int64_t n = 0;
  auto& list = Actor::M->Actors;
  for (auto _ : state) {
    size_t capacity = list.capacity();
    uint64_t before = alloc_count::Total();
    benchmark::DoNotOptimize(Spawn<T>(nullptr).get());
    // The actor list's own growth, now and then, is not the particle's.
    allocs += alloc_count::Total() - before - (list.capacity() != capacity ? 1 : 0);
    if (++n % 500 == 0) {
      state.PauseTiming();
      KillAll<effects>();
      arena.Frame();
      state.ResumeTiming();
    }
  }
  double perSpawn = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs_per_spawn"] = perSpawn;
  if (perSpawn != 1) state.SkipWithError("a particle allocates more than itself when spawned");
}
BENCHMARK_TEMPLATE(BM_ParticleSpawn, Spark)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, DirSpark)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, DirSparkRev)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, EndingSpark)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, frag)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, StickySpark)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ParticleSpawn, fireeffect_B)->Unit(benchmark::kMicrosecond);

// A frame of 1000 living particles of every kind, kept alive: what their
// ticks and draws allocate.
void BM_LiveParticlesFrame(benchmark::State& state) {
  Arena arena(WR_GAME_DIR);
  auto car = Spawn<myunit>(nullptr);
  for (int i = 0; i < 200; i++) {
    Spawn<Spark>(nullptr);
    Spawn<DirSparkRev>(nullptr);
    Spawn<EndingSpark>(nullptr);
    Spawn<frag>(nullptr);
    Spawn<StickySpark>(car.get());
  }
  for (const auto& e : IterateAll<effects>()) e->LifeSpan = 1e9f;
  arena.Frame();
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = alloc_count::Total();
    arena.Frame();
    allocs += alloc_count::Total() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (allocs != 0) state.SkipWithError("living particles allocate every frame");
}
BENCHMARK(BM_LiveParticlesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
