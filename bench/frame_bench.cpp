// Benchmarks of the world frame: hundreds of particles drawn additively,
// and vehicles testing touches against every actor, on the off-screen GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/effects.h"
#include "platform/files.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"
#include "render/v2Mesh.h"

namespace {

// A world at 640 x 480 with one small glowing mesh in mesh/spark.msh.
class World {
 public:
  // The mesh is written and the working directory switched before the world exists, so the
  // relative path mesh/spark.msh lands in the scratch directory. The platform must be set before
  // mother::Create and SetGLScreen.
  World() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id in the name keeps two runs at once from sharing a directory.
    dir_ = std::filesystem::temp_directory_path() / ("wobble-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "mesh");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    NamedMaterial m{"glow", {}};
    m.M.Emission[0] = 1;
    m.M.Emission[1] = 0.6f;
    m.M.Diffuse[3] = 1;
    NamedObject o;
    o.Name = "spark";
    o.O.MaterialName = "glow";
    // Eighteen floats make six corners, so two triangles; the 12 texture coordinates below are two
    // for each corner.
    o.O.Vertices = {-4, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, -4, 0, 0, 4, 0, 8, 0};
    o.O.TexCoords.assign(12, 0);
    files::WriteWhole("mesh/spark.msh", EncodeMeshFile({m}, {o}));
    platform::Set(&platform_);
    mother::Create();
    subs::SetGLScreen(640, 480, 16, 0, false, test_::Timer);
    Actor::M->TimeScale = 1;
    mother::CamPos = {0, 200, 600};
    mother::CamLook = {0, 0, 0};
  }
  // The world goes before its platform is unset, and the old working directory is restored before
  // the scratch one is deleted.
  ~World() {
    mother::Release();
    light::Lights = 0;
    platform::Set(nullptr);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void Frame() {
    platform_.BeginFrame();
    Actor::M->Tick();
  }

 private:
  // Held by value, so it outlives the destructor's body, which still needs it for the release.
  platform::HeadlessPlatform platform_{16};
  std::filesystem::path dir_, old_;
};

class Spark : public effects {
 public:
  void DP() override {
    effects::DP();
    MeshName = "spark.msh";
    RenderStyle = 1;
    bFadeOut = true;
    LifeSpan = 1000;
    Velocity = vector::VRand() * 100;
  }
};

void BM_FrameWithParticles(benchmark::State& state) {
  World world;
  // A fixed seed repeats the same velocities in each run, which keeps timings comparable.
  vector::Seed(1);
  for (int64_t i = 0; i < state.range(0); i++) Spawn<Spark>(nullptr);
  for (auto _ : state) world.Frame();
  // With 250 particles, 1000 iterations count as 250,000 items; Arg(0) counts none and gives the
  // bare frame's cost.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithParticles)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Bumper : public Actor {
 public:
  int Touches = 0;
  void DP() override {
    Actor::DP();
    bCollideActors = true;
    CollisionRadius = 40;
  }
  void Touch(Actor*) override { Touches++; }
};

void BM_TouchTests(benchmark::State& state) {
  World world;
  vector::Seed(1);
  // Spawning stays outside the timed loop.
  for (int64_t i = 0; i < state.range(0); i++) Spawn<Bumper>(nullptr)->Location = vector::VRand() * 500;
  for (int i = 0; i < 250; i++) Spawn<Spark>(nullptr);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_TouchTests)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main for the benchmarks the other files register.
BENCHMARK_MAIN();
