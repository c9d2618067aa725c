// The radar in the match overlay, for a hand-placed scene: the arena's
// outline and obstacle, the player and the computer drivers where they stand
// (from the overlay's draw log, and a driver's dot read back from the screen
// in its team's colour), a trap, and nothing once the option hides it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/trap.h"
#include "core/registry.h"
#include "render/subs.h"
#include "shell/hud/overlay_radar.h"
#include "shell/test_.h"
#include "shell/twoplayer/split.h"
#include "core/world.h"
#include "arena/map.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace radar = overlay::radar;

class RadarTest : public WorldTest {
 protected:
  int ScreenWidth() const override { return 640; }
  int ScreenHeight() const override { return 480; }
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* folder : {"hud", "font"}) fs::create_directory_symlink(BakedDir() / folder, folder);
    subs::DrawLog = &log_;
    Actor::M->Mode = world::GAME_PLAY;
    Actor::M->bStarted = 1;
    // A 2000 x 2000 arena with one block: the radar's 112 pixels span 2000 units.
    auto arena = Spawn<map>(nullptr);
    arena->AddArea(-1000, -1000, 1000, 1000, true);
    arena->AddArea(200, 200, 400, 400, false);
  }
  void TearDown() override {
    subs::DrawLog = nullptr;
    radar::Show(true);
    WorldTest::TearDown();
  }
  template <class T>
  std::shared_ptr<T> Put(Vector at, int team) {
    auto u = Spawn<T>(nullptr);
    u->Location = at;
    u->Team = team;
    u->Life = 100;
    return u;
  }
  void Render() {
    log_.clear();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    test_::PostRender(0);
    glFinish();
  }
  std::vector<subs::DrawCall> Rects() const {
    std::vector<subs::DrawCall> out;
    for (const auto& c : log_)
      if (c.Kind == subs::DrawCall::Rect) out.push_back(c);
    return out;
  }
  // The rectangle drawn centred at (x, y), w wide, if there is one.
  const subs::DrawCall* At(float x, float y, float w) const {
    for (const auto& c : log_)
      if (c.Kind == subs::DrawCall::Rect && std::abs(c.X + c.W / 2 - x) < 0.01f &&
          std::abs(c.Y + c.H / 2 - y) < 0.01f && std::abs(c.W - w) < 0.01f)
        return &c;
    return nullptr;
  }
  std::vector<subs::DrawCall> log_;
};

TEST_F(RadarTest, ShowsTheArenaAndEveryVehicleWhereItStands) {
  auto player = Put<myunit>({0, 0, 0}, 0);
  player->Rotation = {0, 0, 0};  // facing +Z: up on the radar
  auto east = Put<enemyunit>({-500, 0, 500}, 1);  // -X is to the right, +Z up
  auto west = Put<enemyunit>({1000, 0, -1000}, 2);
  auto wreck = Put<enemyunit>({500, 0, -500}, 1);
  wreck->Life = 0;
  auto mine = Spawn<trap2>(nullptr);
  mine->Location = {-1000, 0, -1000};
  Render();

  // The square's centre is (250, 144); a unit is 0.056 pixels.
  struct Case {
    const char* what;
    float x, y, w;
    Color colour;
  };
  Color red = radar::TeamColour(1), yellow = radar::TeamColour(2), dim = red;
  dim.A = 0.35f;
  const Case cases[] = {
      {"the square", 250, 144, 120, {0, 0, 0, 0.45f}},
      {"the arena's outline", 250, 144, 112, {1, 1, 1, 0.7f}},
      {"the block", 250 - 300 * 0.056f, 144 - 300 * 0.056f, 200 * 0.056f, {0.6f, 0.6f, 0.6f, 0.6f}},
      {"the player", 250, 144, 6, {1, 1, 1, 1}},
      {"the player's heading", 250, 144 - 6, 3, {1, 1, 1, 1}},
      {"a driver up and right", 250 + 28, 144 - 28, 5, red},
      {"a driver of another team, lower left corner", 250 - 56, 144 + 56, 5, yellow},
      {"a wreck, dimmed", 250 - 28, 144 + 28, 5, dim},
      {"a Mine, lower right corner", 250 + 56, 144 + 56, 2, {1, 1, 0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const subs::DrawCall* r = At(c.x, c.y, c.w);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Colour, c.colour);
  }
  EXPECT_EQ(Rects().size(), std::size(cases));
  EXPECT_EQ(At(250, 144, 112)->Mode, 1u);  // only the outline is an outline

  // On the screen: the red driver's dot at virtual (278, 116) is red.
  auto p = Pixel(278 + 320, 240 - 116);
  EXPECT_GT(p[0], 150);
  EXPECT_LT(p[2], 120);
}

TEST_F(RadarTest, EachHalfMarksItsOwnPlayerAsYou) {
  split::Start(split::Mode::Together);
  auto first = Put<myunit>({0, 0, 0}, 0);
  auto second = Put<myunit>({500, 0, 500}, 0);
  first->Player = 1;
  second->Player = 2;
  first->Rotation = second->Rotation = {0, 0, 0};
  // The white dot, 6 pixels wide, of the player the half belongs to.
  auto you = [&](int view) {
    int w = 640, h = 480;
    split::SetView(view, &w, &h);
    glViewport(0, 0, 640, 480);
    Render();
    std::vector<std::pair<float, float>> at;
    for (const auto& c : Rects())
      if (std::abs(c.W - 6) < 0.01f && c.Colour == Color{1, 1, 1, 1}) at.push_back({c.X + c.W / 2, c.Y + c.H / 2});
    return at;
  };
  auto top = you(0), bottom = you(1);
  split::Stop();
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_NEAR(top[0].first, 250, 0.01f);
  EXPECT_NEAR(top[0].second, 144, 0.01f);
  EXPECT_NEAR(bottom[0].first, 250 - 28, 0.01f) << "player 2's half marks player 2";
  EXPECT_NEAR(bottom[0].second, 144 - 28, 0.01f);
}

TEST_F(RadarTest, TheOptionHidesIt) {
  Put<myunit>({0, 0, 0}, 0);
  Put<enemyunit>({-500, 0, 500}, 1);
  radar::Show(false);
  Render();
  EXPECT_TRUE(Rects().empty());
  auto p = Pixel(278 + 320, 240 - 116);
  EXPECT_LT(p[0] + p[1] + p[2], 30);
}

}  // namespace
