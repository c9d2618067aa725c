// The frame cap's pacing on the real clocks, without drawing: frames of
// 2 ms of work, capped at 60 or 120, on the platform's fine clock and sleep
// to the slot's end (as the game does now) and, in turns with it, on
// SDL_GetTicks and SDL_Delay in whole milliseconds (as it did before).
// Reports each one's intervals: median, 99th percentile and maximum.
#include <benchmark/benchmark.h>
#include <time.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "shell/app/frame_cap.h"

namespace {

// (HeadlessPlatform has a Now() of its own, the scripted clock.)
double WallNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The window's clock and sleep, as the SDL platform has them.
class WallClock : public platform::HeadlessPlatform {
 public:
  double Seconds() override { return WallNow(); }
  void SleepUntil(double seconds) override {
    timespec t{};
    t.tv_sec = static_cast<time_t>(seconds);
    t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
  }
};

// The cap as it was: slots kept in SDL's milliseconds, SDL_Delay for the rest.
class WholeMilliseconds {
 public:
  void Wait(int fps) {
    double slot = 1000.0 / fps;
    double now = SDL_GetTicks();
    if (next_ < 0 || now > next_ + slot) next_ = now;
    next_ += slot;
    if (next_ > now + 1) SDL_Delay(static_cast<uint32_t>(next_ - now));
  }

 private:
  double next_ = -1;
};

void Work(double seconds) {
  double end = WallNow() + seconds;
  while (WallNow() < end) {
  }
}

void Report(benchmark::State& state, std::vector<double> ms, const char* suffix) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))]; };
  state.counters[std::string("p50_ms") + suffix] = at(0.5);
  state.counters[std::string("p99_ms") + suffix] = at(0.99);
  state.counters[std::string("max_ms") + suffix] = ms.back();
}

void BM_FrameCapPacing(benchmark::State& state) {
  int fps = static_cast<int>(state.range(0));
  SDL_Init(SDL_INIT_TIMER);
  WallClock os;
  std::vector<double> fine, whole;
  for (auto _ : state) {
    // A second of each in turns.
    for (int way = 0; way < 2; way++) {
      test_::FrameCap cap;
      WholeMilliseconds old;
      double last = -1;
      for (int i = 0; i < fps; i++) {
        Work(0.002);
        if (way == 0)
          cap.Wait(os, fps);
        else
          old.Wait(fps);
        double now = WallNow();
        if (last >= 0) (way == 0 ? fine : whole).push_back((now - last) * 1e3);
        last = now;
      }
    }
  }
  SDL_Quit();
  Report(state, fine, "_fine");
  Report(state, whole, "_whole_ms");
}
BENCHMARK(BM_FrameCapPacing)->Arg(60)->Arg(120)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
