// The heaviest scene at the sizes players run the game at (1280 x 720 and
// 1920 x 1080): each frame's wall-clock time, swap and rasterizer wait
// included, as mean, 90th and 99th percentile and the share of frames over
// a 60 Hz display's 16.7 ms, and every thread's CPU time a frame. Mesa's rasterizer threads are set by the
// environment (LP_NUM_THREADS) before the run starts, so each thread count
// is its own run:
//
//   LP_NUM_THREADS=4 build/bench/wobble-bench --benchmark_filter=BM_HeavyScene
//
// WR_HEAVY_FRAMES sets the frames measured (default 400, after the scene's
// lead-in); WR_FRAME_TIMES=FILE writes each measured frame's milliseconds,
// one a line, for a plot (with a filter that picks one case);
// WR_HEAVY_SHOTS=PREFIX writes measured frames 2 (the large shot's blast),
// 8 and 20 as PREFIX-N.ppm, to see how the blast looks.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/heavy_scene.h"
#include "render/render_scale.h"

namespace {

int64_t MeasuredFrames() {
  const char* text = std::getenv("WR_HEAVY_FRAMES");
  int64_t n = text ? std::atoll(text) : 0;
  return n > 0 ? n : 400;
}

// The window as a binary PPM, top row first.
void WritePpm(const heavy_scene::Arena& arena, const std::string& path) {
  const uint8_t* p = arena.Platform().Pixels();
  int w = arena.Platform().Width(), h = arena.Platform().Height();
  FILE* f = p ? std::fopen(path.c_str(), "wb") : nullptr;
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int y = h - 1; y >= 0; y--) {
    const uint8_t* src = p + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; x++)
      for (int c = 0; c < 3; c++) row[static_cast<size_t>(x) * 3 + c] = src[x * 4 + c];
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// Auto (0), or the fixed step of the scale in hundredths.
int ChoiceOf(int64_t hundredths) {
  for (size_t i = 0; i < render_scale::kSteps.size(); i++)
    if (static_cast<int64_t>(std::lround(render_scale::kSteps[i] * 100)) == hundredths) return static_cast<int>(i);
  return -1;
}

// Arguments: the stage, the window's height (16:9) and the 3D scale in
// hundredths, 0 for Auto (as in a window: following the wall clock, from
// the full scale at the start of the lead-in). Auto also reports the mean
// scale it drew at and how often it changed.
void BM_HeavyScene(benchmark::State& state) {
  int height = static_cast<int>(state.range(1));
  int width = height * 16 / 9;
  heavy_scene::Arena arena(WR_GAME_DIR, width, height);
  render_scale::Choose(ChoiceOf(state.range(2)));
  render_scale::SetAdaptive(true);
  heavy_scene::HeavyScene(arena, state.range(0));
  double scaleSum = 0;
  int changes = 0;
  float last = render_scale::Current();
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(MeasuredFrames()));
  timespec cpu0{}, cpu1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  const char* shots = std::getenv("WR_HEAVY_SHOTS");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    arena.Frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    size_t frame = ms.size() - 1;
    if (shots && (frame == 2 || frame == 8 || frame == 20)) {
      state.PauseTiming();
      WritePpm(arena, std::string(shots) + "-" + std::to_string(frame) + ".ppm");
      state.ResumeTiming();
    }
    scaleSum += render_scale::Current();
    if (render_scale::Current() != last) changes++;
    last = render_scale::Current();
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  render_scale::SetAdaptive(false);
  render_scale::Choose(-1);
  if (const char* path = std::getenv("WR_FRAME_TIMES")) {
    if (FILE* f = std::fopen(path, "w")) {
      for (double t : ms) std::fprintf(f, "%.3f\n", t);
      std::fclose(f);
    }
  }
  double sum = 0;
  size_t over = 0;
  for (double t : ms) {
    sum += t;
    if (t > 1000.0 / 60) over++;
  }
  double n = ms.empty() ? 1 : static_cast<double>(ms.size());
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["mean_ms"] = sum / n;
  state.counters["p90_ms"] = Percentile(sorted, 0.90);
  state.counters["p99_ms"] = Percentile(sorted, 0.99);
  state.counters["over_16_7"] = static_cast<double>(over) / n;
  state.counters["scale"] = scaleSum / n;
  // Every thread's CPU time, Mesa's rasterizers included: what the frame
  // asks of the machine, less swayed by other work on it than the wall clock.
  state.counters["cpu_ms"] = (static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                              static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6) / n;
  state.counters["changes"] = changes;
}
BENCHMARK(BM_HeavyScene)
    ->ArgsProduct({{1, 2, 3, 4}, {480, 720, 1080}, {100, 85, 75, 60, 50, 0}})
    ->ArgNames({"stage", "h", "scale"})
    ->Iterations(MeasuredFrames())
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The full scale and a reduced one in turns, frame by frame in one world
// (full, reduced, reduced, full, ...), so the machine's swings cancel out of
// the ratio full / reduced of the mean frame time.
void BM_HeavyScenePaired(benchmark::State& state) {
  int height = static_cast<int>(state.range(1));
  heavy_scene::Arena arena(WR_GAME_DIR, height * 16 / 9, height);
  render_scale::Choose(0);
  heavy_scene::HeavyScene(arena, state.range(0));
  int reduced = ChoiceOf(state.range(2));
  double full = 0, part = 0;
  int64_t turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; k++) {
      bool reducedFirst = (turn++ / 2) % 2 == 0;
      bool useReduced = (k == 0) == reducedFirst;
      render_scale::Choose(useReduced ? reduced : 0);
      auto start = std::chrono::steady_clock::now();
      arena.Frame();
      (useReduced ? part : full) += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  }
  render_scale::Choose(-1);
  double n = static_cast<double>(state.iterations());
  state.counters["full_ms"] = full / n;
  state.counters["reduced_ms"] = part / n;
  state.counters["ratio"] = part > 0 ? full / part : 0;
}
BENCHMARK(BM_HeavyScenePaired)
    ->ArgsProduct({{1, 3}, {720, 1080}, {85, 75, 60, 50}})
    ->ArgNames({"stage", "h", "scale"})
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

}  // namespace
