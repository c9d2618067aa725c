// The 3D render scale: the world drawn at a fraction of the window's size
// into an off-screen framebuffer whose texture is stretched over the whole
// window with linear filtering, before the 2D overlay is drawn at full size
// on top. Where the GL has no framebuffer objects the world is drawn into
// the lower-left part of the back buffer and copied into a texture for the
// stretch. At scale 1 nothing of this happens: the world is drawn straight
// into the window as it always was.
//
// The choice is a fixed scale or Auto. Auto (a Governor) watches how long
// each frame's drawing takes against a 60 Hz budget: a few frames in a row
// over it, with a few more in the last second (not one blast's peak), lower
// the scale one step; it rises one step only when the slowest
// frame of the last few seconds, grown by the larger picture, would still
// leave a quarter of the budget free. The gap between the two keeps it from
// going back and forth. A step down that does not make the frames at least
// a tenth faster (on software GL the stretch itself costs a full-window
// quad, whatever the scale) goes on to the next step down, judged against
// the same frames (the second before the first step down); when none pays,
// the scale goes back to where it was and no lower step is tried again until
// a few seconds leave the room a step up asks for (a lighter load: frames
// that only dip under the mark between blasts are the same one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace render_scale {

// The scales offered, largest first.
inline constexpr std::array<float, 5> kSteps = {1.0f, 0.85f, 0.75f, 0.6f, 0.5f};
// Below this many pixels Auto holds the full scale: the stretch costs more
// than the smaller picture saves there.
inline constexpr int kSmallestAutoW = 1280, kSmallestAutoH = 720;

class Governor {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60;
  static constexpr double kLowerAt = 0.92;  // of the budget, for kOverFrames in a row
  static constexpr int kOverFrames = 3;
  static constexpr int kOverInJudge = 5;       // and this many of the last kJudge frames: not one blast's peak
  static constexpr double kRaiseBelow = 0.75;  // of the budget, predicted at the next step up
  static constexpr size_t kWindow = 180;       // frames watched before a rise (3 s at 60 Hz)
  static constexpr int kSettle = 20;           // frames after a change that do not count
  static constexpr size_t kJudge = 60;         // frames after a step down that judge it (no lower meanwhile)
  static constexpr double kHelped = 0.9;       // what they must average, of the frames before

  // Notes one frame's drawing time; returns the step to draw the next one at.
  size_t Frame(double ms);
  size_t Step() const { return step_; }
  void Reset(size_t step = 0);

 private:
  double Mean(size_t frames) const;  // of the last frames noted
  int OverIn(size_t frames) const;   // how many of the last frames noted were over the mark
  void Change(size_t step);

  size_t step_ = 0;
  size_t floor_ = kSteps.size() - 1;  // the lowest step worth drawing at, while the load lasts
  double before_ = 0;       // the mean frame before the last step down; 0 once judged
  size_t from_ = 0;         // the step the last descent began at
  int over_ = 0;
  int settle_ = 0;
  std::array<double, kWindow> recent_{};
  size_t seen_ = 0;  // frames in recent_ since the last change
};

// Choice: -1 for Auto, else an index into kSteps.
void Choose(int choice);
int Choice();
// Whether Auto adapts to the frames' wall-clock time. Off (Auto holds the
// full scale) on a scripted clock, so the headless runner's pictures do not
// depend on the machine's load.
void SetAdaptive(bool adaptive);
// The scale the next frame's world is drawn at.
float Current();

// Around the world's drawing in a single view of a width x height window:
// Begin sets the reduced viewport (a split screen is always drawn at the
// full scale), End stretches what was drawn over the window and restores
// the full viewport.
void Begin3D(int width, int height, bool splitScreen);
void End3D();
// After the frame's swap: the wall-clock time since Begin3D, for Auto.
void FrameDone();

// Off: the reduced world is drawn into the back buffer and copied, as where
// the GL has no framebuffer objects (for the tests and benchmarks that
// compare the two). On by default.
void UseFramebuffer(bool use);
// Whether this frame's world is being drawn into the framebuffer (between
// Begin3D and End3D): the window then needs no clear.
bool DrawingOffScreen();
// Whether the reduced world goes into a framebuffer (known once a reduced
// frame has been drawn on this context).
bool DrawsIntoFramebuffer();

// Forgets the texture the world is copied into, deleting it while its GL
// context still lives (a new context starts without it).
void Drop(bool contextAlive);

}  // namespace render_scale
