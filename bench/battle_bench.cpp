// Benchmarks of the weapons and their effects on the baked data: the
// heaviest scene a match makes (four vehicles fighting in the first arena, a
// wreck falling, a large shot exploding, a Binder holding) beside the bare
// arena under the same camera, and what a particle costs in allocations,
// to make and per frame once it lives.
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
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "stage/map.h"

namespace {

// The game's world at 640 x 480 in the baked game directory, with the first
// stage built as a match builds it and the follow camera behind the player.
class Arena {
 public:
  Arena() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(WR_GAME_DIR);
    platform::Set(&platform_);
    mother::Create();
    subs::SetGLScreen(640, 480, 16, 0, false);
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
  // Builds stage01 with its three computer drivers and the player in the fifth vehicle.
  void Build() {
    Actor::M->SelectedVehicle = 4;
    auto s = Spawn<stage>(nullptr);
    s->LoadStage("stage01.stg");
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
    auto me = std::static_pointer_cast<myunit>(Fighters[0]);
    for (const auto& f : Fighters) f->Life = f->Strength;
    me->DeltaTime = dt;
    me->Shot();
    if (!Iterate<trap1>()) {
      auto binder = Spawn<trap1>(me.get());
      binder->Location = Fighters[1]->Location;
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

// The scene as the lead asked for it; the same arena with no actors beside it.
void BM_BattleFrame(benchmark::State& state) {
  Arena arena;
  auto director = Spawn<Director>(nullptr);
  arena.Build();
  Actor::M->bStarted = 1;
  director->Fighters = IterateAll<unit>();
  // Into the steady cycle before timing.
  for (int i = 0; i < 4 * Director::kCycle; i++) arena.Frame();
  double peak = 0;
  uint64_t actors = 0, allocs = 0, held = 0;
  for (auto _ : state) {
    uint64_t before = alloc_count::Total();
    auto start = std::chrono::steady_clock::now();
    arena.Frame();
    peak = std::max(peak, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocs += alloc_count::Total() - before;
    actors += Actor::M->Actors.size();
    auto binder = Iterate<trap1>();
    if (binder && binder->Victim) held++;
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["peak_ms"] = peak;
  state.counters["actors"] = static_cast<double>(actors) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["binder_holding"] = static_cast<double>(held) / frames;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BareArenaFrame(benchmark::State& state) {
  Arena arena;
  arena.Build();
  KillAll<unit>();
  arena.Frame();
  for (auto _ : state) arena.Frame();
  state.counters["actors"] = static_cast<double>(Actor::M->Actors.size());
}
BENCHMARK(BM_BareArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// Allocations made by spawning one particle once its mesh is cached: one,
// the actor itself.
template <class T>
void BM_ParticleSpawn(benchmark::State& state) {
  Arena arena;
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
  Arena arena;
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
