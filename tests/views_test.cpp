// A frame of several views: the world steps once (each actor ticks once,
// the post-render's clock advances once) and then each view runs the actors'
// draw steps in its own viewport under its own camera, the post-render with
// no time passing. Read back from the off-screen GL.
#include <GL/gl.h>

#include <array>
#include <vector>

#include "core/registry.h"
#include "tests/world_fixture.h"

namespace {

// Notes its ticks and draws; each draw fills its viewport with red under a
// camera at X < 0, green under one at X > 0.
class Painter : public Actor {
 public:
  int Ticks = 0;
  std::vector<std::array<int, 4>> Viewports;
  void Tick(float dt) override {
    Ticks++;
    Actor::Tick(dt);
  }
  void DrawStep() override {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    Viewports.push_back(v);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ZERO);
    bool left = mother::CamPos.X < 0;
    glColor4f(left ? 1.0f : 0.0f, left ? 0.0f : 1.0f, 0, 1);
    glRectf(-1, -1, 1, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
};

std::vector<float> g_postDts;
void Post(float dt) { g_postDts.push_back(dt); }

// View 0: the top half, the camera as the world left it; view 1: the
// bottom half, a camera of its own.
void TwoHalves(int view, int* w, int* h) {
  int half = *h / 2;
  glViewport(0, view == 0 ? *h - half : 0, *w, half);
  *h = half;
  if (view == 1) mother::CamPos = {100, 0, 0};
}

class ViewsTest : public WorldTest {
 protected:
  void TearDown() override {
    g_postDts.clear();
    WorldTest::TearDown();
  }
};

TEST_F(ViewsTest, EachViewDrawsTheWorldOnceSteppedOnce) {
  struct Case {
    int views;
    std::vector<std::array<int, 4>> viewports;
    std::array<uint8_t, 2> topRedGreen, bottomRedGreen;
  } cases[] = {
      {1, {{0, 0, 64, 48}}, {255, 0}, {255, 0}},
      {2, {{0, 24, 64, 24}, {0, 0, 64, 24}}, {255, 0}, {0, 255}},
  };
  Frame();  // the clock's first frame takes no time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.views);
    Mother* m = Actor::M;
    m->Views = c.views;
    m->OnView = TwoHalves;
    m->OnPostRender = Post;
    g_postDts.clear();
    mother::CamPos = {-100, 0, 0};
    mother::CamLook = {0, 0, 0};
    auto painter = Spawn<Painter>(nullptr);
    Frame();
    EXPECT_EQ(painter->Ticks, 1) << "the world steps once a frame";
    EXPECT_EQ(painter->Viewports, c.viewports);
    ASSERT_EQ(g_postDts.size(), static_cast<size_t>(c.views) + 1);
    EXPECT_GT(g_postDts[0], 0) << "the step's overlay has the step's time";
    for (int v = 1; v <= c.views; v++) EXPECT_EQ(g_postDts[v], 0) << "a view's overlay takes none";
    EXPECT_EQ(mother::CamPos.X, -100) << "the world's camera as it was";
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 48) << "the whole window again after the frame";
    auto top = Pixel(32, 40), bottom = Pixel(32, 8);
    EXPECT_EQ(top[0], c.topRedGreen[0]);
    EXPECT_EQ(top[1], c.topRedGreen[1]);
    EXPECT_EQ(bottom[0], c.bottomRedGreen[0]);
    EXPECT_EQ(bottom[1], c.bottomRedGreen[1]);
    mother::Destroy(painter.get());
    m->Views = 1;
    Frame();
  }
}

}  // namespace
