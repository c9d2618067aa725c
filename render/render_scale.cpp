// The reduced 3D pass, its stretch over the window and Auto's choice of scale.
#include "render/render_scale.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace render_scale {

size_t Governor::Frame(double ms) {
  if (settle_ > 0) {
    settle_--;
    return step_;
  }
  recent_[seen_ % kWindow] = ms;
  seen_++;
  over_ = ms > kLowerAt * kBudgetMs ? over_ + 1 : 0;
  if (before_ > 0 && seen_ == kJudge) {
    if (Mean(kJudge) > kHelped * before_) {
      // Not worth its blur: back up, and no lower while the load lasts.
      floor_ = step_ - 1;
      Change(step_ - 1);
      return step_;
    }
    before_ = 0;
  }
  if (over_ >= kOverFrames && step_ < floor_ && before_ == 0) {
    double before = Mean(std::min(seen_, kJudge));
    Change(step_ + 1);
    before_ = before;
    return step_;
  }
  if (seen_ >= kWindow) {
    double slowest = *std::max_element(recent_.begin(), recent_.end());
    // A few seconds with room lift the floor.
    if (slowest < kLowerAt * kBudgetMs) floor_ = kSteps.size() - 1;
    if (step_ > 0) {
      double grow = kSteps[step_ - 1] / kSteps[step_];
      if (slowest * grow * grow < kRaiseBelow * kBudgetMs) Change(step_ - 1);
    }
  }
  return step_;
}

double Governor::Mean(size_t frames) const {
  double sum = 0;
  for (size_t i = 0; i < frames; i++) sum += recent_[(seen_ - 1 - i) % kWindow];
  return frames > 0 ? sum / static_cast<double>(frames) : 0;
}

void Governor::Reset(size_t step) {
  floor_ = kSteps.size() - 1;
  Change(step);
}

void Governor::Change(size_t step) {
  step_ = std::min(step, kSteps.size() - 1);
  before_ = 0;
  over_ = 0;
  settle_ = kSettle;
  seen_ = 0;
}

namespace {

struct State {
  int choice = -1;
  bool adaptive = false;
  Governor governor;
  bool active = false;  // this frame's world is drawn reduced
  int width = 0, height = 0, drawnW = 0, drawnH = 0;
  GLuint texture = 0;
  int texW = 0, texH = 0;
  std::chrono::steady_clock::time_point start{};
  bool started = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Choose(int choice) {
  State& s = S();
  s.choice = choice >= 0 && static_cast<size_t>(choice) < kSteps.size() ? choice : -1;
  s.governor.Reset();
}

int Choice() { return S().choice; }

void SetAdaptive(bool adaptive) {
  S().adaptive = adaptive;
  S().governor.Reset();
}

float Current() {
  const State& s = S();
  if (s.choice >= 0) return kSteps[static_cast<size_t>(s.choice)];
  return kSteps[s.governor.Step()];
}

void Begin3D(int width, int height, bool splitScreen) {
  State& s = S();
  s.start = std::chrono::steady_clock::now();
  s.started = true;
  float scale = Current();
  s.active = !splitScreen && scale < 1 && width > 1 && height > 1;
  if (!s.active) return;
  s.width = width;
  s.height = height;
  s.drawnW = std::max(1, static_cast<int>(std::lround(width * scale)));
  s.drawnH = std::max(1, static_cast<int>(std::lround(height * scale)));
  glViewport(0, 0, s.drawnW, s.drawnH);
}

void End3D() {
  State& s = S();
  if (!s.active) return;
  s.active = false;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!s.texture || s.texW != s.width || s.texH != s.height) {
    if (!s.texture) glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    s.texW = s.width;
    s.texH = s.height;
  }
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, s.drawnW, s.drawnH);
  glViewport(0, 0, s.width, s.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // From the first texel's centre to the last one's, so the stretch never
  // samples past what was drawn.
  float u0 = 0.5f / static_cast<float>(s.texW), u1 = (static_cast<float>(s.drawnW) - 0.5f) / static_cast<float>(s.texW);
  float v0 = 0.5f / static_cast<float>(s.texH), v1 = (static_cast<float>(s.drawnH) - 0.5f) / static_cast<float>(s.texH);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(-1, -1);
  glTexCoord2f(u1, v0);
  glVertex2f(1, -1);
  glTexCoord2f(u1, v1);
  glVertex2f(1, 1);
  glTexCoord2f(u0, v1);
  glVertex2f(-1, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void FrameDone() {
  State& s = S();
  if (!s.started) return;
  s.started = false;
  if (s.choice >= 0 || !s.adaptive) return;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
  s.governor.Frame(ms);
}

void Drop(bool contextAlive) {
  State& s = S();
  if (s.texture && contextAlive) glDeleteTextures(1, &s.texture);
  s.texture = 0;
  s.texW = s.texH = 0;
  s.active = false;
}

}  // namespace render_scale
