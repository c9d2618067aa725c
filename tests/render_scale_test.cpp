// The 3D render scale: Auto's choice of scale from the frames' times (it
// stays put while there is room, goes down under load, never goes back and
// forth on a steady fight, gives up a step that does not help, and comes
// back when the load goes), and the
// heaviest scene drawn at half scale and stretched: the same picture,
// softer, over the whole window, with the 2D layer still drawn sharp at
// full size on top.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/heavy_scene.h"
#include "render/render_scale.h"
#include "tests/bake_fixture.h"

namespace {

using render_scale::Governor;
using render_scale::kSteps;

// A frame's time at a scale: a fixed part, a part that grows with the pixels
// and, below the full scale, the stretch's own.
double Cost(double fixedMs, double fullMs, size_t step, double stretchMs = 0) {
  return fixedMs + fullMs * kSteps[step] * kSteps[step] + (step > 0 ? stretchMs : 0);
}

TEST(RenderScaleGovernor, FollowsTheLoadWithoutGoingBackAndForth) {
  struct Case {
    const char* name;
    double fixedMs, fullMs, spikeMs;  // the spike: 10 frames in every 50
    double stretchMs;
    size_t endStep;
    int maxChanges;
    double calmSpikeMs = -1;  // the spikes of every other 300 frames, when given
    int spikeEvery = 50, spikeFrames = 10;
  };
  const Case cases[] = {
      {"a light scene stays at full scale", 1, 1.5, 0, 0, 0, 0},
      {"a scene just inside the budget stays at full scale", 3, 11.5, 0, 0, 0, 0},
      {"a heavy scene settles lower", 3, 18, 0, 0, 2, 2},
      {"blasts in a heavy fight settle lower", 3, 12, 24, 0, 3, 3},
      {"more than the lowest scale can carry stays there", 8, 30, 0, 0, kSteps.size() - 1, 4},
      // One try of each step, then back for good.
      {"a smaller picture that is no faster is given up", 19, 0.5, 0, 0, 0, static_cast<int>(kSteps.size())},
      // 0.85 saves less than the stretch costs; 0.75 pays.
      {"a first step that the stretch eats goes on to one that pays", 5, 13, 0, 2.2, 2, 2},
      // The heavy fight at 1920 x 1080 on four rasterizer threads: blasts
      // just over the mark, a few seconds of them just under it, and no
      // smaller picture faster once stretched. One try, then full for good.
      {"blasts that no smaller picture helps are given up for good", 9, 2.5, 6.6, 3, 0,
       static_cast<int>(kSteps.size()), 5.6},
      // A blast every 1.6 s whose peak is four frames just over the mark.
      {"a blast's short peak leaves the full scale", 3, 10, 13, 0, 0, 0, -1, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Governor g;
    int changes = 0, lateChanges = 0;
    for (int frame = 0; frame < 6000; frame++) {
      size_t before = g.Step();
      double spike = c.calmSpikeMs >= 0 && (frame / 300) % 2 ? c.calmSpikeMs : c.spikeMs;
      double full = spike > 0 && frame % c.spikeEvery < c.spikeFrames ? spike : c.fullMs;
      g.Frame(Cost(c.fixedMs, full, before, c.stretchMs));
      if (g.Step() != before) {
        changes++;
        if (frame >= 3000) lateChanges++;
      }
    }
    EXPECT_EQ(g.Step(), c.endStep);
    EXPECT_LE(changes, c.maxChanges);
    EXPECT_EQ(lateChanges, 0) << "still changing after a minute of the same load";
  }
}

TEST(RenderScaleGovernor, ComesBackUpOnceTheLoadGoes) {
  Governor g;
  for (int frame = 0; frame < 600; frame++) g.Frame(Cost(3, 50, g.Step()));
  ASSERT_EQ(g.Step(), kSteps.size() - 1);
  int frames = 0;
  while (g.Step() != 0 && frames < 6000) {
    g.Frame(Cost(1, 4, g.Step()));
    frames++;
  }
  EXPECT_EQ(g.Step(), 0u);
  // Each step up waits for a few seconds of room (at 60 frames a second).
  EXPECT_GE(frames, 4 * static_cast<int>(Governor::kWindow));
  EXPECT_LE(frames, 4 * static_cast<int>(Governor::kWindow + Governor::kSettle) + 4);
}

// The heaviest scene's frame right after the blast on stage 1 at 640 x 480,
// the world drawn at the given step (reduced, into a framebuffer or the back
// buffer and copied).
std::vector<uint8_t> HeavyFrameAt(int step, bool framebuffer = true, bool* intoFramebuffer = nullptr) {
  render_scale::UseFramebuffer(framebuffer);
  heavy_scene::Arena arena(BakedDir());
  Actor::M->bDrawWorld = false;
  heavy_scene::HeavyScene(arena, 1, 2 * heavy_scene::Director::kCycle + 6);
  Actor::M->bDrawWorld = true;
  render_scale::Choose(step);
  arena.Frame();
  arena.Frame();
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 480);
  if (intoFramebuffer) *intoFramebuffer = render_scale::DrawsIntoFramebuffer();
  render_scale::Choose(-1);
  render_scale::UseFramebuffer(true);
  const uint8_t* p = arena.Platform().Pixels();
  return {p, p + size_t{640} * 480 * 4};
}

TEST(RenderScalePicture, HalfScaleShowsTheSameSceneOverTheWholeWindowUnderASharpOverlay) {
  std::vector<uint8_t> full = HeavyFrameAt(0), half = HeavyFrameAt(static_cast<int>(kSteps.size() - 1));
  // Quadrant by quadrant the two are alike: a stretch that left a corner
  // black or put the world in the wrong place fails.
  for (int qy = 0; qy < 2; qy++) {
    for (int qx = 0; qx < 2; qx++) {
      SCOPED_TRACE("quadrant " + std::to_string(qx) + "," + std::to_string(qy));
      double sumFull = 0, sumHalf = 0, diff = 0, n = 0;
      for (int y = qy * 240; y < qy * 240 + 240; y++) {
        for (int x = qx * 320; x < qx * 320 + 320; x++) {
          for (int c = 0; c < 3; c++) {
            size_t i = (static_cast<size_t>(y) * 640 + x) * 4 + c;
            sumFull += full[i];
            sumHalf += half[i];
            diff += std::abs(int{full[i]} - int{half[i]});
            n++;
          }
        }
      }
      ASSERT_GT(sumFull / n, 10) << "the quadrant hardly shows";
      EXPECT_NEAR(sumHalf / sumFull, 1, 0.1);
      EXPECT_LT(diff / n, 12) << "mean difference per channel";
    }
  }
  // The overlay's panels along the bottom (the life, trap, power and boost
  // meters, rows 5-45 from the bottom, x 5-380) are drawn at full size over
  // the world: most of their pixels are the same at both scales, where
  // far more than in a strip of the world's ground of the same size.
  auto same = [&](int x0, int x1, int y0, int y1) {
    double equal = 0, n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++, n++) {
        size_t i = (static_cast<size_t>(y) * 640 + x) * 4;
        equal += full[i] == half[i] && full[i + 1] == half[i + 1] && full[i + 2] == half[i + 2];
      }
    return equal / n;
  };
  double overlay = same(5, 380, 5, 45), ground = same(5, 380, 100, 140);
  std::printf("pixels alike at both scales: overlay %.3f, ground %.3f\n", overlay, ground);
  EXPECT_GT(overlay, 0.7);
  EXPECT_GT(overlay, ground + 0.2);
}

}  // namespace

namespace {

// Mesa has framebuffer objects, so the reduced world is drawn off screen and
// stretched at once; it looks as drawn into the back buffer and copied.
TEST(RenderScalePicture, TheFramebufferShowsWhatTheCopyShows) {
  for (int step : {1, static_cast<int>(kSteps.size() - 1)}) {
    SCOPED_TRACE(kSteps[static_cast<size_t>(step)]);
    bool into = false;
    std::vector<uint8_t> copied = HeavyFrameAt(step, false), drawn = HeavyFrameAt(step, true, &into);
    EXPECT_TRUE(into);
    size_t differ = 0, pixels = drawn.size() / 4;
    for (size_t i = 0; i < drawn.size(); i += 4) {
      int d = 0;
      for (size_t c = 0; c < 3; c++) d = std::max(d, std::abs(int{copied[i + c]} - int{drawn[i + c]}));
      differ += d > 8;
    }
    EXPECT_LE(differ * 1000, pixels) << differ << " pixels differ by more than 8 levels";
  }
}

}  // namespace
