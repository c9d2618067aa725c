// The reduced 3D pass, its stretch over the window and Auto's choice of scale.
#include "render/render_scale.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/platform.h"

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
      // Not worth its blur. The stretch costs the same at every scale, so a
      // lower step may still pay: try it, against the same frames before.
      if (step_ + 1 < kSteps.size()) {
        double before = before_;
        Change(step_ + 1);
        before_ = before;
        return step_;
      }
      // None pays: back to where the descent began, and no lower while the
      // load lasts.
      floor_ = from_;
      Change(from_);
      return step_;
    }
    before_ = 0;
  }
  // A step down is judged against the kJudge frames before it, so it waits
  // for that many: the few frames over the mark alone would flatter it.
  if (over_ >= kOverFrames && step_ < floor_ && before_ == 0 && seen_ >= kJudge && OverIn(kJudge) >= kOverInJudge) {
    double before = Mean(kJudge);
    from_ = step_;
    Change(step_ + 1);
    before_ = before;
    return step_;
  }
  if (seen_ >= kWindow) {
    double slowest = *std::max_element(recent_.begin(), recent_.end());
    // A few seconds of a lighter load than the one judged lift the floor:
    // frames that only dip under the mark between blasts are the same load.
    if (slowest < kRaiseBelow * kBudgetMs) floor_ = kSteps.size() - 1;
    if (step_ > 0) {
      double grow = kSteps[step_ - 1] / kSteps[step_];
      if (slowest * grow * grow < kRaiseBelow * kBudgetMs) Change(step_ - 1);
    }
  }
  return step_;
}

int Governor::OverIn(size_t frames) const {
  int over = 0;
  for (size_t i = 0; i < frames; i++) over += recent_[(seen_ - 1 - i) % kWindow] > kLowerAt * kBudgetMs;
  return over;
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
  // The off-screen framebuffer the reduced world is drawn into, as large as
  // the window (the world takes its lower-left part): its colour texture is
  // stretched over the window at once, with no copy.
  bool useFramebuffer = true;
  int framebufferKnown = -1;  // -1: not asked yet; 0: the GL has none; 1: it has
  GLuint framebuffer = 0, depth = 0, colour = 0;
  int fbW = 0, fbH = 0;
  bool inFramebuffer = false;
  // The last window drawn was smaller than 1280 x 720: Auto holds the full scale there.
  bool small = false;
};

State& S() {
  static State s;
  return s;
}

// The framebuffer object entry points (GL_EXT_framebuffer_object), looked
// up through the platform for the current context.
PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;

template <class F>
bool Look(F& f, const char* name) {
  f = reinterpret_cast<F>(platform::Get().GLProc(name));
  return f != nullptr;
}

// Whether the GL offers framebuffer objects (the EXT extension), with every
// entry point found.
bool GlHasFramebuffers() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions || !std::strstr(extensions, "GL_EXT_framebuffer_object")) return false;
  return Look(glGenFramebuffersEXT, "glGenFramebuffersEXT") && Look(glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT") &&
         Look(glBindFramebufferEXT, "glBindFramebufferEXT") &&
         Look(glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT") &&
         Look(glGenRenderbuffersEXT, "glGenRenderbuffersEXT") &&
         Look(glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT") &&
         Look(glBindRenderbufferEXT, "glBindRenderbufferEXT") &&
         Look(glRenderbufferStorageEXT, "glRenderbufferStorageEXT") &&
         Look(glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT") &&
         Look(glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
}

void DeleteFramebuffer(State& s) {
  if (s.framebufferKnown != 1) return;
  if (s.framebuffer) glDeleteFramebuffersEXT(1, &s.framebuffer);
  if (s.depth) glDeleteRenderbuffersEXT(1, &s.depth);
  if (s.colour) glDeleteTextures(1, &s.colour);
  s.framebuffer = s.depth = s.colour = 0;
  s.fbW = s.fbH = 0;
}

// The framebuffer for a width x height window, made or remade when missing
// or of another size; false (and never again for this context) when the GL
// has none or will not complete one.
bool Framebuffer(State& s, int width, int height) {
  if (!s.useFramebuffer || s.framebufferKnown == 0) return false;
  if (s.framebufferKnown < 0) s.framebufferKnown = GlHasFramebuffers() ? 1 : 0;
  if (s.framebufferKnown == 0) return false;
  if (s.framebuffer && s.fbW == width && s.fbH == height) return true;
  DeleteFramebuffer(s);
  glPushAttrib(GL_TEXTURE_BIT);
  glGenTextures(1, &s.colour);
  glBindTexture(GL_TEXTURE_2D, s.colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glPopAttrib();
  // The window's depth precision, so that near surfaces meet as they do in it.
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGenRenderbuffersEXT(1, &s.depth);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, s.depth);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                           height);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  glGenFramebuffersEXT(1, &s.framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, s.framebuffer);
  glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, s.colour, 0);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, s.depth);
  bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  if (!complete) {
    DeleteFramebuffer(s);
    s.framebufferKnown = 0;
    return false;
  }
  s.fbW = width;
  s.fbH = height;
  return true;
}

}  // namespace

void UseFramebuffer(bool use) { S().useFramebuffer = use; }

bool DrawingOffScreen() { return S().inFramebuffer; }

bool DrawsIntoFramebuffer() {
  State& s = S();
  return s.useFramebuffer && s.framebufferKnown == 1;
}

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
  if (s.small) return 1;
  return kSteps[s.governor.Step()];
}

void Begin3D(int width, int height, bool splitScreen) {
  State& s = S();
  s.start = std::chrono::steady_clock::now();
  s.started = true;
  bool small = static_cast<int64_t>(width) * height < int64_t{kSmallestAutoW} * kSmallestAutoH;
  if (small != s.small) s.governor.Reset();
  s.small = small;
  float scale = Current();
  s.active = !splitScreen && scale < 1 && width > 1 && height > 1;
  if (!s.active) return;
  s.width = width;
  s.height = height;
  s.drawnW = std::max(1, static_cast<int>(std::lround(width * scale)));
  s.drawnH = std::max(1, static_cast<int>(std::lround(height * scale)));
  s.inFramebuffer = Framebuffer(s, width, height);
  if (s.inFramebuffer) {
    // Cleared whole (a clear of all of it is the renderer's fast one); the
    // window itself needs none, the stretch covers it.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, s.framebuffer);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glViewport(0, 0, s.drawnW, s.drawnH);
}

void End3D() {
  State& s = S();
  if (!s.active) return;
  s.active = false;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int texW = 0, texH = 0;
  if (s.inFramebuffer) {
    // Drawn off screen: its texture is stretched as it is.
    s.inFramebuffer = false;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBindTexture(GL_TEXTURE_2D, s.colour);
    texW = s.fbW;
    texH = s.fbH;
  } else {
    // Drawn into the back buffer: copied into a texture first.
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
    texW = s.texW;
    texH = s.texH;
  }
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
  float u0 = 0.5f / static_cast<float>(texW), u1 = (static_cast<float>(s.drawnW) - 0.5f) / static_cast<float>(texW);
  float v0 = 0.5f / static_cast<float>(texH), v1 = (static_cast<float>(s.drawnH) - 0.5f) / static_cast<float>(texH);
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
  if (s.choice >= 0 || !s.adaptive || s.small) return;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
  s.governor.Frame(ms);
}

void Drop(bool contextAlive) {
  State& s = S();
  if (s.texture && contextAlive) glDeleteTextures(1, &s.texture);
  s.texture = 0;
  s.texW = s.texH = 0;
  if (contextAlive) DeleteFramebuffer(s);
  s.framebuffer = s.depth = s.colour = 0;
  s.fbW = s.fbH = 0;
  // A new context is asked again.
  s.framebufferKnown = -1;
  s.inFramebuffer = false;
  s.active = false;
}

}  // namespace render_scale
