// Benchmarks of the real programs: the headless runner's start-up to its
// first title frame (a whole run of one frame, from exec to exit, in a
// working directory that sees the baked data), and a whole bake of the data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh scratch directory, removed afterwards.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(fs::temp_directory_path() / ("wobble-bench-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

bool Run(const std::string& command, benchmark::State& state) {
  if (std::system(command.c_str()) == 0) return true;
  state.SkipWithError(("failed: " + command).c_str());
  return false;
}

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
  Scratch work("startup");
  const fs::path game(WR_GAME_DIR);
  for (const char* folder : {"Anim", "font", "hud", "mesh", "sound", "stage", "tex"})
    fs::create_directory_symlink(game / folder, work.Dir() / folder);
  fs::copy_file(game / "default.ini", work.Dir() / "default.ini");
  const std::string command = "cd '" + work.Dir().string() + "' && SDL_AUDIODRIVER=dummy " WR_HEADLESS_BIN
                              " --frames 1 --seed 1 >/dev/null 2>&1";
  for (auto _ : state)
    if (!Run(command, state)) break;
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_Bake(benchmark::State& state) {
  Scratch work("bake");
  const std::string command = WR_BAKER_BIN " '" + (work.Dir() / "game").string() + "' >/dev/null 2>&1";
  for (auto _ : state) {
    fs::remove_all(work.Dir() / "game");
    if (!Run(command, state)) break;
  }
}
BENCHMARK(BM_Bake)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
