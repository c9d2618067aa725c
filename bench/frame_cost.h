// What one frame costs, split between our code and Mesa: wall-clock time,
// the main thread's CPU time (our code and Mesa's triangle set-up and
// binning), the wall-clock time the swap's glFinish waits for Mesa's
// rasterizer threads (what they still had to do once the main thread was
// done), the GL draws and corners the meshes submitted, and allocations.
// PairedFrames compares the two ways of drawing meshes in one world, taking
// turns frame by frame (A B B A ...), so that both see the same load and the
// same scenes and the machine's swings cancel out of the ratios.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>

#include "bench/alloc_count.h"
#include "platform/headless/headless_platform.h"
#include "render/mesh_batch.h"
#include "render/rMesh.h"

namespace frame_cost {

struct Sum {
  double Frames = 0, Wall = 0, Main = 0, Finish = 0, Draws = 0, Corners = 0, BatchDraws = 0, Allocs = 0;
};

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs one frame through `frame` and adds its costs to the sum.
template <class F>
void Measure(const platform::HeadlessPlatform& platform, F&& frame, Sum& sum) {
  MeshCounts before = MeshCounters();
  size_t batchDraws = mesh_batch::Draws();
  uint64_t allocs = alloc_count::Total();
  double cpu = ThreadSeconds();
  auto start = std::chrono::steady_clock::now();
  frame();
  sum.Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sum.Main += ThreadSeconds() - cpu;
  sum.Allocs += static_cast<double>(alloc_count::Total() - allocs);
  sum.Finish += platform.LastFinishSeconds();
  sum.Draws += static_cast<double>(MeshCounters().Draws - before.Draws);
  sum.Corners += static_cast<double>(MeshCounters().Corners - before.Corners);
  sum.BatchDraws += static_cast<double>(mesh_batch::Draws() - batchDraws);
  sum.Frames++;
}

// Per frame: main_ms, finish_ms, draws, batch_draws, corners and allocs
// (the world's own spawns included), each with the suffix (wall-clock time
// is the benchmark's own, or wall_ms when paired).
inline void Report(benchmark::State& state, const Sum& sum, const std::string& suffix, bool wall) {
  double n = sum.Frames > 0 ? sum.Frames : 1;
  if (wall) state.counters["wall_ms" + suffix] = sum.Wall * 1e3 / n;
  state.counters["main_ms" + suffix] = sum.Main * 1e3 / n;
  state.counters["finish_ms" + suffix] = sum.Finish * 1e3 / n;
  state.counters["draws" + suffix] = sum.Draws / n;
  state.counters["batch_draws" + suffix] = sum.BatchDraws / n;
  state.counters["corners" + suffix] = sum.Corners / n;
  state.counters["allocs" + suffix] = sum.Allocs / n;
}

// Frames drawn the reference way and the fast way in turns; each benchmark
// iteration is one frame of each. Reports both variants' costs (suffixes
// _ref and _fast) and the ratios reference / fast of wall and main time.
template <class F>
void PairedFrames(benchmark::State& state, const platform::HeadlessPlatform& platform, F&& frame) {
  Sum ref, fast;
  int64_t turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; k++) {
      bool fastFirst = (turn++ / 2) % 2 == 0;
      bool useFast = (k == 0) == fastFirst;
      SetMeshDrawing(useFast ? MeshDrawing::Fast : MeshDrawing::Reference);
      Measure(platform, frame, useFast ? fast : ref);
    }
  }
  SetMeshDrawing(MeshDrawing::Fast);
  Report(state, ref, "_ref", true);
  Report(state, fast, "_fast", true);
  state.counters["wall_ratio"] = fast.Wall > 0 ? ref.Wall / fast.Wall : 0;
  state.counters["main_ratio"] = fast.Main > 0 ? ref.Main / fast.Main : 0;
}

}  // namespace frame_cost
