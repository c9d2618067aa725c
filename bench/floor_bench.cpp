// The renderer's floor: what Mesa's software GL costs per corner, drawn the
// plainest way on the game's own off-screen context at 640 x 480 under its
// light, material and fog. Small additive triangles (about 3 pixels across)
// from a client array: lit (normals and the material) and unlit (a colour),
// in view, and the same lit triangles wholly out of view. The three take
// turns frame by frame, so they share the machine's load. Reported per
// visible corner: the main thread's CPU time (triangle set-up and binning)
// and the rasterizer threads' wait at the swap per 100,000 corners.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/frame_cost.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"

namespace {

constexpr int kTriangles = 30000;

struct Way {
  bool Lit;
  bool InView;
  frame_cost::Sum Cost;
};

void BM_Floor(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::HeadlessPlatform headless(16);
  platform::Set(&headless);
  mother::Create();
  subs::SetGLScreen(640, 480, 16, 0, false, test_::Timer);
  Spawn<light>(nullptr)->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);

  // Triangles between 600 and 2600 units ahead, spread over the view.
  vector::Seed(1);
  std::vector<float> corners, normals;
  for (int i = 0; i < kTriangles; i++) {
    float depth = 600 + 2000 * vector::frand();
    Vector centre{(vector::frand() - 0.5f) * depth, (vector::frand() - 0.5f) * depth * 0.7f, -depth};
    float size = depth * 0.004f;
    const Vector corner[3] = {centre, centre + Vector{size, 0, 0}, centre + Vector{0, size, 0}};
    for (const Vector& c : corner) {
      corners.insert(corners.end(), {c.X, c.Y, c.Z});
      normals.insert(normals.end(), {0, 0, 1});
    }
  }
  const GLfloat diffuse[4] = {1, 0.6f, 0.2f, 1}, emission[4] = {0.8f, 0.5f, 0.1f, 1}, fog[4] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glEnable(GL_FOG);
  glFogfv(GL_FOG_COLOR, fog);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 3000);
  glFogf(GL_FOG_END, 13000);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, corners.data());
  glNormalPointer(GL_FLOAT, 0, normals.data());

  Way ways[3] = {{true, true, {}}, {false, true, {}}, {true, false, {}}};
  auto draw = [&](const Way& way) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 640.0 / 480.0, 1.0, 16384.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Out of view: turned round, the triangles behind the camera.
    if (!way.InView) glRotatef(180, 0, 1, 0);
    if (way.Lit) {
      glEnable(GL_LIGHTING);
      glEnableClientState(GL_NORMAL_ARRAY);
    } else {
      glDisable(GL_LIGHTING);
      glDisableClientState(GL_NORMAL_ARRAY);
      glColor4fv(emission);
    }
    glDrawArrays(GL_TRIANGLES, 0, kTriangles * 3);
    headless.SwapBuffers();
  };
  for (const Way& way : ways) draw(way);
  for (auto _ : state)
    for (Way& way : ways) frame_cost::Measure(headless, [&] { draw(way); }, way.Cost);

  const char* names[3] = {"lit", "unlit", "out_of_view"};
  for (int w = 0; w < 3; w++) {
    const frame_cost::Sum& c = ways[w].Cost;
    double perFrame = c.Frames > 0 ? 1 / c.Frames : 0;
    double cornerCount = kTriangles * 3.0;
    state.counters[std::string("ns_per_corner_") + names[w]] = c.Main * perFrame / cornerCount * 1e9;
    if (ways[w].InView)
      state.counters[std::string("raster_ms_per_100k_") + names[w]] = c.Finish * perFrame / cornerCount * 1e5 * 1e3;
  }
  mother::Release();
  light::Lights = 0;
  platform::Set(nullptr);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
