// Tests of the screen overlay: which pictures and texts each mode draws,
// where, at what size and opacity (recorded from the 2D calls, with some
// checks of the pixels on the off-screen screen), and the match progress the
// overlay advances: the outcome decision and the banner clocks.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/registry.h"
#include "fx/ending.h"
#include "net/Udp.h"
#include "render/subs.h"
#include "shell/screens/match_end.h"
#include "shell/test_.h"
#include "core/world.h"
#include "stage/stage.h"
#include "tests/bake_fixture.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = subs::DrawCall::Kinds;

// One recorded call with its picture's file name.
struct Drawn {
  // Kind, position, width, scale, opacity and mode are lifted out because nearly every check reads
  // them; height, spacing, colour and target are reached through `call`.
  Kind kind;
  std::string name;  // picture file name, or the text for texts
  float x, y, w, scale, alpha;
  unsigned mode;
  subs::DrawCall call;
};

// A world whose working directory sees the baked pictures and font, with
// the 2D calls recorded.
class Overlay : public WorldTest {
 protected:
  // At 640 x 480 one virtual unit is one pixel. Virtual coordinates have their origin at the
  // screen's centre with y growing downwards, so x runs from -320 to 320 and y from -240 to 240;
  // the pixel checks rely on this.
  int ScreenWidth() const override { return 640; }
  int ScreenHeight() const override { return 480; }

  // The base set-up comes first because the stage is spawned into its world. The links are made
  // with the throwing form of create_directory_symlink, so a folder or link of that name already
  // in the working directory fails the test.
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* folder : {"hud", "font"}) fs::create_directory_symlink(BakedDir() / folder, folder);
    // The vehicle table is static and some tests replace it, so a copy is kept here and put back
    // in TearDown; otherwise the rows of one test would reach the next.
    savedTable_ = unit::UData;
    subs::DrawLog = &log_;
    test_::myStage = Spawn<stage>(nullptr);
  }
  // The log pointer is cleared first because it points into this fixture, which is destroyed after
  // the test. The stage is released before the base class takes the world down.
  void TearDown() override {
    subs::DrawLog = nullptr;
    test_::myStage.reset();
    unit::UData = savedTable_;
    WorldTest::TearDown();
  }

  // One overlay pass on a cleared 2D screen, as the world's frame ends.
  void Render(float dt = 0) {
    // The log is emptied at the start of each pass, so Of, Picture and TextAt describe the latest
    // Render only. With the default dt of 0 the outcome and banner clocks stay where the test put
    // them.
    log_.clear();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Only the colour buffer is cleared below, so depth testing is switched off: depth values left
    // by an earlier pass could otherwise reject parts of the flat pictures.
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    test_::PostRender(dt);
    glFinish();
    drawn_.clear();
    for (const auto& c : log_) {
      // A text is named by its recorded characters, including zero bytes that pad a fixed field,
      // so tests can check the padding as well as the visible part.
      std::string name = c.Kind == Kind::Text ? c.Chars : NameOf(c.Target);
      drawn_.push_back({c.Kind, name, c.X, c.Y, c.W, c.Scale, c.Alpha, c.Mode, c});
    }
  }
  // A picture is recognised by address: the draw log holds a pointer, and the cache entry at that
  // address gives the file name. The loop must bind its entries by reference, since a copy would
  // have another address. Null and uncached images get bracketed names, which match no file name a
  // test asks for.
  static std::string NameOf(const Image* image) {
    if (!image) return "(missing)";
    for (const auto& [name, cached] : Actor::M->ImageCache)
      if (&cached == image) return name;
    return "(unknown)";
  }
  // The calls of one kind, optionally only those of one picture or text.
  std::vector<Drawn> Of(Kind kind, const std::string& name = "") const {
    // The result keeps drawing order. An empty name means no filter, so a text that is itself
    // empty has to be looked up by position with TextAt.
    std::vector<Drawn> out;
    for (const auto& d : drawn_)
      if (d.kind == kind && (name.empty() || d.name == name)) out.push_back(d);
    return out;
  }
  // Succeeds only when the picture was drawn exactly once; both no draw and a repeated draw give
  // nullopt. Pictures that are meant to repeat, such as the address boxes, are fetched through Of
  // instead.
  std::optional<Drawn> Picture(const std::string& name) const {
    auto all = Of(Kind::Picture, name);
    if (all.size() != 1) return std::nullopt;
    return all[0];
  }
  // Positions are compared exactly, so a caller must pass the very float the overlay computes. If
  // several texts share a position, the first drawn is returned; a test that cares about extra
  // ones has to count them through Of.
  std::optional<Drawn> TextAt(float x, float y) const {
    for (const auto& d : Of(Kind::Text))
      if (d.x == x && d.y == y) return d;
    return std::nullopt;
  }
  // The whole text must match, so a padded field is found only if its zero bytes are passed too.
  bool Shows(const std::string& text) const { return !Of(Kind::Text, text).empty(); }
  // Summed red, green and blue over the pixels of a virtual rectangle.
  long Brightness(float left, float top, float right, float bottom) const {
    long sum = 0;
    // Virtual y grows downwards but Pixel counts rows from the bottom, so the limits swap. For top
    // -44 and bottom -28 the rows are 268 to 283; the upper limit itself is left out, in x as
    // well.
    for (int y = static_cast<int>(240 - bottom); y < static_cast<int>(240 - top); y++)
      for (int x = static_cast<int>(left + 320); x < static_cast<int>(right + 320); x++) {
        auto p = Pixel(x, y);
        sum += p[0] + p[1] + p[2];
      }
    return sum;
  }

  std::vector<subs::DrawCall> log_;
  std::vector<Drawn> drawn_;
  std::vector<UnitData> savedTable_;
};

// The length is passed explicitly because building a string from a bare literal would stop at the
// first zero byte and lose the padding that the fixed fields are checked for.
std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

TEST_F(Overlay, FrameRateFieldIsTenBytesInEveryMode) {
  struct Case {
    int fps;
    std::string field;
  };
  const Case cases[] = {{0, Bytes("FPS:0\0\0\0\0\0", 10)},
                        {60, Bytes("FPS:60\0\0\0\0", 10)},
                        {1234567890, "FPS:123456"}};
  for (int mode : {world::GAME_TITLE, world::GAME_NET, world::GAME_SELECT, world::GAME_PLAY,
                   world::GAME_END})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " fps " << c.fps);
      Actor::M->Mode = mode;
      Actor::M->Outcome = 1;  // a match whose banner is still up
      Actor::M->Fps = c.fps;
      Render();
      auto text = TextAt(250, 222);  // the lower right corner, clear of the right edge
      ASSERT_TRUE(text);
      EXPECT_EQ(text->name, c.field);
      EXPECT_FLOAT_EQ(text->call.Spacing, 0.55f);
      EXPECT_FLOAT_EQ(text->scale, 0.5f);
      EXPECT_EQ(text->call.Colour, (Color{1, 1, 1, 1}));
      EXPECT_EQ(text->call.Target, mother::LoadFontImage("Fro_32.bmp"));
      EXPECT_NE(text->call.Target, nullptr);
    }
}

// The title's entries are pictures standing centred in menu order, top to
// bottom, under the title picture, the first three 64 apart from y 48 and
// two players below them, all on the screen; the chosen one is the brightest.
TEST_F(Overlay, TitleMenuShowsTheChosenItemBright) {
  Actor::M->Mode = world::GAME_TITLE;
  const char* items[4] = {"menu_stage.bmp", "menu_net.bmp", "menu_exit.bmp", "menu_2p.bmp"};
  for (int cursor = 0; cursor < 4; cursor++) {
    SCOPED_TRACE(cursor);
    Actor::M->TitleCursor = cursor;
    Render();
    auto title = Picture("title.bmp");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->alpha, 1);
    auto chosen = Picture(items[cursor]);
    ASSERT_TRUE(chosen);
    float above = title->y;
    for (int i = 0; i < 4; i++) {
      auto item = Picture(items[i]);
      ASSERT_TRUE(item) << items[i];
      EXPECT_EQ(item->x, title->x) << items[i] << " centred under the title";
      EXPECT_GT(item->y, above) << items[i] << " below the one before it";
      if (i < 3) {
        EXPECT_EQ(item->y, 48 + 64 * i) << items[i];
      }
      const Image* image = mother::LoadImage(items[i]);
      ASSERT_NE(image, nullptr) << items[i];
      EXPECT_LE(item->y + static_cast<float>(image->Height) / 2, 240) << items[i] << " runs off the screen's foot";
      above = item->y;
      if (i != cursor) {
        EXPECT_LT(item->alpha, chosen->alpha / 2) << items[i];
      }
    }
  }
}

// Opacities of 0.99 and 0.33 give a ratio of 3 in summed colour, provided the background under the
// item is black. The tolerance of 0.15 leaves room for the rounding of each pixel's colour values.
TEST_F(Overlay, TitleMenuItemIsThreeTimesBrighterOnScreenWhenChosen) {
  Actor::M->Mode = world::GAME_TITLE;
  const Image* item = mother::LoadImage("menu_stage.bmp");
  ASSERT_NE(item, nullptr);
  // The measured rectangle is the item's own size around its centre (0, 28), so it follows the
  // picture if that is baked at another size.
  float hw = static_cast<float>(item->Width) / 2, hh = static_cast<float>(item->Height) / 2;
  Actor::M->TitleCursor = 0;
  Render();
  long chosen = Brightness(-hw, 28 - hh, hw, 28 + hh);
  Actor::M->TitleCursor = 2;
  Render();
  long dimmed = Brightness(-hw, 28 - hh, hw, 28 + hh);
  // Guards the division below, and shows that the unchosen item is still visible.
  ASSERT_GT(dimmed, 0);
  EXPECT_NEAR(static_cast<double>(chosen) / static_cast<double>(dimmed), 3.0, 0.15);
}

// Cursor 0 is the host side and 1 the client side. Level 1 means waiting for the host but address
// entry for the client, and level 2 adds the connecting text while the boxes stay up.
TEST_F(Overlay, NetworkMenuShowsWhatEachStepNeeds) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_NET;
  m->IpParts[0] = "192";
  m->IpParts[1] = "168";
  m->IpParts[2] = "0";
  // An empty part must still produce a text call, since the loop below looks up all four parts by
  // position and compares their names.
  m->IpParts[3] = "";
  struct Case {
    int cursor, level;
    bool waiting, boxes, connecting;
  };
  const Case cases[] = {
      {0, 0, false, false, false}, {0, 1, true, false, false},  {1, 0, false, false, false},
      {1, 1, false, true, false},  {1, 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " level " << c.level);
    m->Cursor = c.cursor;
    m->NetMenuLevel = c.level;
    // Selects the second of the four address parts, so exactly one box and its text are expected
    // at full opacity and the others at 0.4.
    m->IpField = 1;
    Render();
    ASSERT_TRUE(Picture("title.bmp"));
    auto host = Picture("menu_host.bmp"), client = Picture("menu_client.bmp");
    ASSERT_TRUE(host && client);
    EXPECT_EQ(host->x, -128);
    EXPECT_EQ(client->x, 128);
    EXPECT_EQ(host->y, 80);
    EXPECT_FLOAT_EQ(host->alpha, c.cursor == 0 ? 0.99f : 0.33f);
    EXPECT_FLOAT_EQ(client->alpha, c.cursor == 1 ? 0.99f : 0.33f);

    EXPECT_EQ(Shows("Waiting..."), c.waiting);
    EXPECT_EQ(Shows("IP ADDRESS"), c.boxes);
    EXPECT_EQ(Shows("Connecting..."), c.connecting);
    // The first three boxes share one picture and the last has its own, hence three and one.
    EXPECT_EQ(Of(Kind::Picture, "ip1.bmp").size(), c.boxes ? 3u : 0u);
    EXPECT_EQ(Of(Kind::Picture, "ip2.bmp").size(), c.boxes ? 1u : 0u);
    if (c.waiting) {
      EXPECT_EQ(TextAt(-72, 130)->name, "Waiting...");
    }
    if (c.connecting) {
      EXPECT_FLOAT_EQ(TextAt(-96, 180)->scale, 0.8f);
    }
    if (!c.boxes) continue;
    EXPECT_EQ(TextAt(-210, 133)->name, "IP ADDRESS");
    for (int i = 0; i < 4; i++) {
      SCOPED_TRACE(i);
      float alpha = i == 1 ? 1.0f : 0.4f;
      auto box = Of(Kind::Picture, i < 3 ? "ip1.bmp" : "ip2.bmp");
      // Three boxes have the same name, so the one for this part is picked by position: part 2 is
      // centred at x = 128. The flag catches a box that is missing there, which the opacity check
      // alone would pass over.
      bool found = false;
      for (const auto& b : box)
        if (b.x == 64.0f * i && b.y == 146) {
          found = true;
          EXPECT_FLOAT_EQ(b.alpha, alpha);
        }
      EXPECT_TRUE(found);
      // The text starts 28 left of its box's centre and 10 above it, so part 0 is at (-28, 136)
      // for a box at (0, 146).
      auto part = TextAt(64.0f * i - 28, 136);
      ASSERT_TRUE(part);
      EXPECT_EQ(part->name, m->IpParts[i]);
      EXPECT_EQ(part->call.Colour, (Color{1, 1, 1, alpha}));
      EXPECT_FLOAT_EQ(part->scale, 0.7f);
    }
  }
}

// Rows whose meters have known fills; row 4 accelerates at the top of its meter.
std::vector<UnitData> MeterRows() {
  // Rows 1 to 3 keep their defaults. Rows 0 and 4 have different names and trap weapons, so a test
  // can tell which row the overlay read.
  std::vector<UnitData> rows(5);
  rows[0].Name = "FIRST";
  rows[0].TrapWeapon = "Mine";
  rows[4].Name = "LAST";
  rows[4].TrapWeapon = "Binder";
  rows[4].Acceleration = 2;       // fill 1
  rows[4].Weight = 0.965f;        // fill 0.7
  rows[4].Braking = 1.5f;         // fill 0.5
  rows[4].Handling = 5;           // fill 0
  rows[4].Strength = 300;         // fill 2.5, held at the full meter
  return rows;
}

// The selection screen names the front vehicle under its heading and
// shows its five figures as meters in the table's order, each labelled,
// each filled to its share of the scale (the last held at a full meter),
// the empty rest beginning where the fill ends.
TEST_F(Overlay, SelectionShowsTheFrontVehiclesDataAndMeters) {
  unit::UData = MeterRows();
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  m->SelectedVehicle = 4;
  m->Cursor = 0;
  Render();
  auto heading = Picture("menu_vehsel.bmp");
  ASSERT_TRUE(heading);
  auto name = Of(Kind::Text, "LAST");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_GT(name[0].y, heading->y) << "under the heading";
  EXPECT_EQ(name[0].call.Colour, (Color{0.55f, 0.7f, 1, 1})) << "light on its dark panel";
  auto trap = Of(Kind::Text, "Trap Weapon"), binder = Of(Kind::Text, "Binder");
  ASSERT_EQ(trap.size(), 1u);
  ASSERT_EQ(binder.size(), 1u);
  EXPECT_EQ(binder[0].y, trap[0].y) << "the trap's name beside its label";
  EXPECT_GT(binder[0].x, trap[0].x);

  const float shown[5] = {128, 0.7f * 128, 64, 0, 128};
  auto fills = Of(Kind::Fill, "sel_meterF.bmp");
  auto rests = Of(Kind::Rest, "sel_meterE.bmp");
  ASSERT_EQ(fills.size(), 5u);
  ASSERT_EQ(rests.size(), 5u);
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    auto label = Of(Kind::Text, test_::AviPrms[i]);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_LT(label[0].x, fills[i].x) << "the label left of its meter";
    EXPECT_LT(std::abs(label[0].y - fills[i].y), 24) << "on the meter's row";
    if (i > 0) {
      EXPECT_NE(fills[1].y, fills[0].y);
      EXPECT_EQ(fills[i].y - fills[i - 1].y, fills[1].y - fills[0].y) << "one row after the one before it";
    }
    EXPECT_NEAR(fills[i].w, shown[i], 1e-3);
    EXPECT_EQ(fills[i].mode, 1u);
    EXPECT_EQ(rests[i].x, fills[i].x);
    EXPECT_EQ(rests[i].y, fills[i].y);
    EXPECT_NEAR(rests[i].w, fills[i].w, 1e-3) << "the rest starts where the fill ends";
  }
}

TEST_F(Overlay, FullAccelerationMeterShowsNoEmptyPartOnScreen) {
  unit::UData = MeterRows();
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  const Image* full = mother::LoadImage("sel_meterF.bmp");
  ASSERT_NE(full, nullptr);
  float left = 128 - static_cast<float>(full->Width) / 2;
  // Row 4 fills all 128 pixels; row 0 only half of them, showing the empty
  // picture beyond. Measured just inside the right end of the 128 pixels.
  m->SelectedVehicle = 4;
  Render();
  // A strip 16 high around the first meter's y of -36, from 100 to 126 pixels along it. A half
  // meter ends at 64, so this strip lies wholly in the part that differs between the two rows.
  long filled = Brightness(left + 100, -44, left + 126, -28);
  auto rest = Of(Kind::Rest, "sel_meterE.bmp");
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest[0].w, 128);
  m->SelectedVehicle = 0;
  Render();
  long half = Brightness(left + 100, -44, left + 126, -28);
  EXPECT_NE(filled, half);
}

TEST_F(Overlay, SelectionDataHiddenWhileTheTurntableTurns) {
  unit::UData = MeterRows();
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  // Both turning directions are tried, because hiding the data for only one sign of the cursor
  // would be easy to miss.
  for (int cursor : {1, -1}) {
    m->Cursor = cursor;
    Render();
    EXPECT_TRUE(Picture("menu_vehsel.bmp"));
    EXPECT_EQ(Of(Kind::Fill).size(), 0u);
    EXPECT_EQ(Of(Kind::Rest).size(), 0u);
    // Only the frame rate and the hint line are written.
    EXPECT_EQ(Of(Kind::Text).size(), 2u);
  }
  // Back at rest the data returns, now for row 0, which shows that hiding it leaves no lasting
  // state.
  m->Cursor = 0;
  m->SelectedVehicle = 0;
  Render();
  EXPECT_EQ(TextAt(-40, -180)->name, "FIRST");
  EXPECT_EQ(Of(Kind::Fill).size(), 5u);
}

// A match in progress: the start banner is over.
class OverlayMatch : public Overlay {
 protected:
  // With bStarted set and StartBanner clear, neither the ready nor the start banner is drawn, so
  // the match tests see only what they set up. The test of those banners resets these fields
  // itself.
  void SetUp() override {
    Overlay::SetUp();
    Mother* m = Actor::M;
    m->Mode = world::GAME_PLAY;
    m->bStarted = 1;
    m->StartBanner = 0;
  }
  // Callers may drop the returned pointer: the world's actor list keeps the vehicle alive, and the
  // overlay finds it there.
  std::shared_ptr<myunit> Player() { return Spawn<myunit>(nullptr); }
  // The index selects the life bar slot, and Strength is the full life that the bar measures Life
  // against.
  std::shared_ptr<enemyunit> Enemy(int16_t index, float life, float strength) {
    auto e = Spawn<enemyunit>(nullptr);
    e->EnemyIndex = index;
    e->Life = life;
    e->Strength = strength;
    return e;
  }
};

// The cases differ in which vehicles exist and in the outcome already set. With neither vehicle
// left both tests would apply, so their order decides the result.
TEST_F(OverlayMatch, OutcomeIsDecidedWithTheLossTestFirst) {
  struct Case {
    bool player, enemy;
    int before, after;
  };
  const Case cases[] = {
      {true, true, 0, 0},   {true, false, 0, 1},  {false, true, 0, 2},
      {false, false, 0, 2},  // both gone at once: a loss
      {false, false, 1, 1},  // a decided outcome stays
      {true, true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << c.enemy << c.before);
    // Drops the vehicles of the previous case. The stage was spawned into the same list, so a new
    // one is spawned right after.
    Actor::M->Actors.clear();
    test_::myStage = Spawn<stage>(nullptr);
    if (c.player) Player();
    if (c.enemy) Enemy(0, 100, 100);
    Actor::M->Outcome = c.before;
    Actor::M->OutcomeTime = 0;
    Render(0.01f);
    EXPECT_EQ(Actor::M->Outcome, c.after);
  }
}

// A network match goes to the vehicle known destroyed first here, whichever
// wreck leaves first (their fall takes about a second, and which lands
// first is chance): the other side, which saw its own vehicle destroyed
// first, shows the loss, so the two never both win. Decided once a wreck
// has left, as in single play.
TEST_F(OverlayMatch, NetworkOutcomeGoesToTheVehicleKnownDestroyedFirst) {
  enum Event { MineDown, OtherDown, MineLeaves, OtherLeaves };
  struct Case {
    const char* what;
    std::vector<Event> events;
    int outcome;
  } cases[] = {
      {"the other first, our wreck leaves first", {OtherDown, MineDown, MineLeaves}, Mother::kWon},
      {"ours first, the other's wreck leaves first", {MineDown, OtherDown, OtherLeaves}, Mother::kLost},
      {"the other first, its wreck leaves", {OtherDown, OtherLeaves}, Mother::kWon},
      {"both known in one frame", {MineDown, OtherLeaves}, Mother::kLost},
      {"ours destroyed, still falling", {MineDown}, Mother::kUndecided},
      {"the other destroyed, still falling", {OtherDown}, Mother::kUndecided},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m->Actors.clear();
    test_::myStage = Spawn<stage>(nullptr);
    static_cast<MatchState&>(*m) = MatchState{};
    m->Mode = world::GAME_PLAY;
    m->bStarted = 1;
    m->NetPlay = 1;
    auto mine = Player();
    auto other = Spawn<netunit>(nullptr);
    for (auto& u : std::initializer_list<std::shared_ptr<unit>>{mine, other}) u->Life = u->Strength = 100;
    Render(0.01f);
    for (Event e : c.events) {
      if (e == MineDown) mine->Life = 0;
      if (e == OtherDown) other->Life = 0;  // as its owner's record says
      if (e == MineLeaves) mother::Destroy(mine.get());
      if (e == OtherLeaves) mother::Destroy(other.get());
      if (e == MineLeaves || e == OtherLeaves) Frame(), Frame();  // gone from the next step on
      Render(0.01f);
    }
    EXPECT_EQ(m->Outcome, c.outcome);
  }
  m->NetPlay = 0;
}

TEST_F(OverlayMatch, OutcomeBannerHoldsThenGrowsAndFades) {
  struct Banner {
    int outcome, net;
    const char* name;
  };
  const Banner banners[] = {{1, 0, "str_clear.bmp"},
                            {2, 0, "str_gover.bmp"},
                            {1, 1, "str_win.bmp"},
                            {2, 1, "str_lose.bmp"}};
  struct Step {
    float time;
    bool drawn;
    float scale, alpha;
  };
  // Up to one second the banner stands at scale 1.5. After that the scale is time + 0.5 and the
  // opacity 2 - time: at 1.9 s that is 2.4 and 0.1. From two seconds on it is not drawn, although
  // the outcome remains.
  const Step steps[] = {{0, true, 1.5f, 1},      {0.5f, true, 1.5f, 1},    {0.99f, true, 1.5f, 1},
                        {1, true, 1.5f, 1},      {1.5f, true, 2, 0.5f},    {1.9f, true, 2.4f, 0.1f},
                        {2, false, 0, 0},        {2.5f, false, 0, 0},      {2.99f, false, 0, 0}};
  Player();
  Enemy(0, 100, 100);
  for (const Banner& b : banners)
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << b.name << " at " << s.time);
      Actor::M->Outcome = b.outcome;
      Actor::M->NetPlay = b.net;
      Actor::M->OutcomeTime = s.time;
      // The banner is drawn for the time before this frame's advance; with the advanced time the
      // scale at 1.5 s would be 2.004, outside the tolerance. The step is also small enough that
      // 2.99 becomes 2.994 and stays under the three seconds that end a single-player match.
      Render(0.004f);
      auto banner = Picture(b.name);
      EXPECT_EQ(banner.has_value(), s.drawn);
      EXPECT_FLOAT_EQ(Actor::M->OutcomeTime, s.time + 0.004f);
      if (!banner) continue;
      EXPECT_EQ(banner->x, 0);
      EXPECT_EQ(banner->y, 0);
      EXPECT_NEAR(banner->scale, s.scale, 1e-5);
      EXPECT_NEAR(banner->alpha, s.alpha, 1e-5);
    }
}

TEST_F(OverlayMatch, SinglePlayMovesOnThreeSecondsAfterTheOutcome) {
  struct Case {
    int outcome;
    float before;
    int mode;
  };
  const Case cases[] = {
      {2, 2.9f, world::GAME_PLAY},   // still showing the defeat banner
      {2, 2.99f, world::GAME_PLAY},  // game over: the retry choice waits for a key
      {1, 2.9f, world::GAME_PLAY},
      {1, 2.99f, world::GAME_END},  // the last stage cleared: the ending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outcome << " at " << c.before);
    Mother* m = Actor::M;
    m->Mode = world::GAME_PLAY;
    m->bStarted = 1;
    m->Outcome = c.outcome;
    m->OutcomeTime = c.before;
    m->IpParts[0] = "10";
    test_::myStage->NextStage = "FIN";
    Render(0.02f);
    EXPECT_EQ(m->Mode, c.mode);
    EXPECT_EQ(match_end::Choosing(), c.outcome == 2 && c.before > 2.95f);
    if (c.mode == world::GAME_PLAY) continue;
    EXPECT_EQ(m->Outcome, 0);
    EXPECT_EQ(m->IpParts[0], "10");
    EXPECT_EQ(Iterate<Ender>() != nullptr, c.mode == world::GAME_END);
    // The match's overlay is over for this frame: no ready banner, no clock.
    EXPECT_FALSE(Picture("str_ready.bmp"));
    EXPECT_EQ(m->BannerTime, 0);
    KillAll<Ender>();
    KillAll<EndString>();
  }
}

TEST_F(OverlayMatch, ConnectionLostAfterMoreThanThirtyFailedSendsInNetworkPlay) {
  Player();
  Enemy(0, 100, 100);
  test_::udp = std::make_unique<Tcp>();
  struct Case {
    int net;
    uint32_t failures;
    bool shown;
  };
  const Case cases[] = {{1, 0, false}, {1, 30, false}, {1, 31, true}, {1, 500, true}, {0, 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.net << " " << c.failures);
    Actor::M->NetPlay = c.net;
    test_::udp->SendFailures = c.failures;
    Render();
    auto text = TextAt(-15 * 13, -16);  // centred
    ASSERT_EQ(text.has_value(), c.shown);
    if (!text) continue;
    EXPECT_EQ(text->name, "Connection lost");
    EXPECT_FLOAT_EQ(text->call.Spacing, 0.8f);
    EXPECT_EQ(text->scale, 1);
  }
  test_::udp.reset();
}

// In network play the match does not move on by itself after three seconds: the mode stays and a
// panel asks for an answer. The other side's answer is 1 for retry, -1 for finish and 0 while
// there is none, which leaves the text after the colon blank.
TEST_F(OverlayMatch, NetworkEndPanelAfterThreeSecondsWithTheOthersAnswer) {
  Player();
  Mother* m = Actor::M;
  m->NetPlay = 1;
  m->Outcome = 2;
  struct Case {
    float time;
    int answer;
    bool panel;
    std::string other;
  };
  const Case cases[] = {{2.9f, 0, false, ""},
                        {3.1f, 0, true, "Other's : "},
                        {3.1f, 1, true, "Other's : RETRY"},
                        {5, -1, true, "Other's : FINISH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    m->OutcomeTime = c.time;
    m->RemoteAnswer = c.answer;
    // With no time passing, 2.9 and 3.1 are tested exactly as set, on either side of the
    // three-second limit.
    Render(0);
    EXPECT_EQ(Actor::M->Mode, world::GAME_PLAY);
    auto shade = Picture("black.bmp");
    EXPECT_EQ(shade.has_value(), c.panel);
    EXPECT_EQ(Shows("Z: Retry"), c.panel);
    EXPECT_EQ(Shows("X: Finish"), c.panel);
    if (!c.panel) continue;
    EXPECT_EQ(shade->scale, 8);
    EXPECT_FLOAT_EQ(shade->alpha, 0.3f);
    EXPECT_EQ(TextAt(-80, -32)->name, "Z: Retry");
    EXPECT_EQ(TextAt(-80, 0)->name, "X: Finish");
    ASSERT_TRUE(TextAt(-100, 32));
    EXPECT_EQ(TextAt(-100, 32)->name, c.other);
  }
}

// Quarter seconds add up exactly in floating point, so frame four lands on 1.0 itself. The ready
// banner is still shown there, which means the start needs more than one second, not just one.
TEST_F(OverlayMatch, ReadyBannerHoldsTheVehiclesForOneSecond) {
  Player();
  Enemy(0, 100, 100);
  Mother* m = Actor::M;
  m->bStarted = 0;
  m->StartBanner = 0;
  m->BannerTime = 0;
  // Quarter-second frames: the ready banner for four, then the start banner.
  for (int frame = 1; frame <= 4; frame++) {
    SCOPED_TRACE(frame);
    Render(0.25f);
    auto ready = Picture("str_ready.bmp");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->scale, 1.5f);
    EXPECT_EQ(ready->alpha, 1);
    EXPECT_FALSE(Picture("str_start.bmp"));
    EXPECT_EQ(m->bStarted, 0);
  }
  Render(0.25f);  // 1.25 s: started, and the start banner begins this frame
  EXPECT_EQ(m->bStarted, 1);
  EXPECT_EQ(m->StartBanner, 1);
  auto start = Picture("str_start.bmp");
  ASSERT_TRUE(start);
  // Unlike the outcome banner, this one is drawn for the time after the advance. At 1.25 s the
  // scale is 1.875 and the opacity 0.5; at 1.5 s they reach 2.25 and 0.
  EXPECT_FLOAT_EQ(start->scale, 1.25f * 1.5f);
  EXPECT_FLOAT_EQ(start->alpha, 3 - 2 * 1.25f);
  Render(0.25f);  // 1.5 s: the last frame of the start banner
  start = Picture("str_start.bmp");
  ASSERT_TRUE(start);
  EXPECT_FLOAT_EQ(start->scale, 2.25f);
  EXPECT_FLOAT_EQ(start->alpha, 0);
  // The flag is cleared in the same frame that draws the banner for the last time, so the next
  // frame draws none.
  EXPECT_EQ(m->StartBanner, 0);
  Render(0.25f);
  EXPECT_FALSE(Picture("str_start.bmp"));
  EXPECT_FALSE(Picture("str_ready.bmp"));
  EXPECT_EQ(m->bStarted, 1);
  // The clock keeps running after the banners are over: seven frames of 0.25 make 1.75.
  EXPECT_FLOAT_EQ(m->BannerTime, 1.75f);
}

TEST_F(OverlayMatch, StageTitleOnlyInSinglePlayAndWrittenAsItStands) {
  Player();
  Enemy(0, 100, 100);
  struct Case {
    std::string title;
    int count, net;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"Harbour", 1, 0, Bytes("Stage 1 - Harbour\0", 18)},
      {"100% Dry %d%s", 2, 0, Bytes("Stage 2 - 100% Dry %d%s\0", 24)},
      {"Last", 12, 0, "Stage 12 - Last"},
      {"", 3, 0, Bytes("Stage 3 - \0", 11)},
      {"Harbour", 1, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test_::myStage->Title = c.title;
    test_::myStage->StageCount = static_cast<uint8_t>(c.count);
    Actor::M->NetPlay = c.net;
    Render();
    auto text = TextAt(-312, -232);
    ASSERT_EQ(text.has_value(), c.shown.has_value());
    if (!text) continue;
    EXPECT_EQ(text->name, *c.shown);
    EXPECT_FLOAT_EQ(text->scale, 0.6f);
    EXPECT_FLOAT_EQ(text->call.Spacing, 0.6f);
  }
}

TEST_F(OverlayMatch, CountersWithoutPlayerShowSmallZerosAndDimBoost) {
  Enemy(0, 100, 100);
  Actor::M->Outcome = 2;  // the player's vehicle is gone
  Actor::M->OutcomeTime = 0.5f;
  Render();
  const char* icons[4] = {"life.bmp", "trap.bmp", "ammo.bmp", "megab.bmp"};
  const float xs[4] = {-272, -176, -80, 16};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(icons[i]);
    auto icon = Picture(icons[i]);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->x, xs[i]);
    EXPECT_EQ(icon->y, 216);
    EXPECT_FLOAT_EQ(icon->scale, 0.75f);
    EXPECT_EQ(icon->mode, 1u);
    EXPECT_FLOAT_EQ(icon->alpha, i == 3 ? 0.2f : 1.0f);
  }
  for (float x : {-284.0f, -188.0f}) {
    auto zero = TextAt(x, 204);
    ASSERT_TRUE(zero) << x;
    EXPECT_EQ(zero->name, "0");
    EXPECT_EQ(zero->scale, 1);  // as the screen-sized text draws them at 640 x 480, smaller than the counters
    EXPECT_FLOAT_EQ(zero->call.Spacing, 0.5f);
  }
  EXPECT_FALSE(TextAt(-290, 204));
  EXPECT_FALSE(TextAt(-184, 204));
}

TEST_F(OverlayMatch, CountersShowLifeTrapsAndPowerInFixedFields) {
  auto player = Player();
  auto other = Enemy(0, 100, 100);
  struct Case {
    float life;
    int traps;
    float boost;
    std::string lifeField, trapField;
    float boostAlpha;
  };
  // Life and traps are written as whole numbers into three bytes. Longer numbers lose their last
  // digits, so 1234 becomes "123" and 1000 becomes "100"; fractions are cut towards zero, so 99.9
  // gives "99" and -0.5 gives "0". The boost icon is bright only while BoostTime is 0.
  const Case cases[] = {
      {1234, 7, 0, "123", Bytes("7\0\0", 3), 1},
      {-5, 0, 0.5f, Bytes("-5\0", 3), Bytes("0\0\0", 3), 0.2f},
      {99.9f, 12, 0, Bytes("99\0", 3), Bytes("12\0", 3), 1},
      {-0.5f, 1000, 2, Bytes("0\0\0", 3), "100", 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    player->Life = c.life;
    player->TrapNum = c.traps;
    player->BoostTime = c.boost;
    Render();
    auto life = TextAt(-290, 204), traps = TextAt(-184, 204);
    ASSERT_TRUE(life && traps);
    EXPECT_EQ(life->name, c.lifeField);
    EXPECT_EQ(traps->name, c.trapField);
    EXPECT_FLOAT_EQ(life->scale, 0.8f);
    EXPECT_FLOAT_EQ(Picture("megab.bmp")->alpha, c.boostAlpha);
    // No power item exists yet, so the third counter has no text at all, not even a zero.
    EXPECT_FALSE(TextAt(-92, 204));
  }

  // Only power items taken by the player count down on screen.
  auto held = Spawn<i_power>(nullptr);
  held->bTaken = true;
  held->Holder = player;
  held->Duration = 7.46f;
  auto lying = Spawn<i_power>(nullptr);
  lying->Duration = 3;
  auto others = Spawn<i_power>(nullptr);
  others->bTaken = true;
  others->Holder = other;
  others->Duration = 4;
  Render();
  // All texts at the position are collected instead of calling TextAt, because a second countdown
  // drawn over the first would go unnoticed there.
  auto power = Of(Kind::Text);
  std::vector<std::string> at92;
  for (const auto& d : power)
    if (d.x == -92 && d.y == 204) at92.push_back(d.name);
  EXPECT_EQ(at92, (std::vector<std::string>{Bytes("7.5\0", 4)}));
  // 12.25 lies exactly halfway between two tenths and is expected to round to the even digit,
  // 12.2. Its four characters fill the field, whereas "7.5" leaves one zero byte.
  held->Duration = 12.25f;
  Render();
  EXPECT_EQ(TextAt(-92, 204)->name, "12.2");
}

TEST_F(OverlayMatch, LifeBarsShowTheLostShareInTheFirstPicture) {
  Player();
  struct Case {
    int16_t slot;
    float life, strength, lost;
  };
  // The lost width is 256 * (1 - life / strength), held between 0 and 256. For 45 of 90 it is 128;
  // 150 of 100 would give -128 and is held at 0, and -20 of 100 would give 307.2 and is held at
  // 256.
  const Case cases[] = {
      {0, 100, 100, 0},    // full life: only the second picture
      {0, 0, 100, 256},    // none left: only the first
      {1, 45, 90, 128},    {2, 140, 140, 0},   {0, 150, 100, 0},  // healed past its strength
      {1, -20, 100, 256},  // a wreck below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.life << "/" << c.strength);
    auto enemy = Enemy(c.slot, c.life, c.strength);
    Render();
    // Slots count from 0 but the picture names from 1, so slot 0 uses the en1 pictures.
    std::string n = std::to_string(c.slot + 1);
    auto fills = Of(Kind::Fill, "en" + n + "_life.bmp");
    auto rests = Of(Kind::Rest, "en" + n + "_nolife.bmp");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(rests.size(), 1u);
    // Bars stack downwards, 32 apart: slots 0, 1 and 2 are at -224, -192 and -160.
    float y = 32.0f * c.slot - 224;
    EXPECT_EQ(fills[0].x, 192);
    EXPECT_EQ(fills[0].y, y);
    EXPECT_EQ(rests[0].x, 192);
    EXPECT_EQ(rests[0].y, y);
    EXPECT_FLOAT_EQ(fills[0].w, c.lost);
    EXPECT_EQ(fills[0].call.H, 32);
    EXPECT_FLOAT_EQ(rests[0].w, c.lost);
    EXPECT_EQ(rests[0].call.H, 0);
    EXPECT_EQ(fills[0].mode, 1u);
    EXPECT_EQ(rests[0].mode, 1u);
    // Gone before the next case: the world removes it in the next frame.
    std::erase(Actor::M->Actors, std::static_pointer_cast<Actor>(enemy));
  }
}

TEST_F(OverlayMatch, LifeBarPixelsAtFullAndZeroLife) {
  Player();
  auto enemy = Enemy(0, 100, 100);
  const Image* first = mother::LoadImage("en1_life.bmp");
  const Image* second = mother::LoadImage("en1_nolife.bmp");
  ASSERT_TRUE(first && second);
  float half = static_cast<float>(first->Width) / 2;
  // The bar is centred at (192, -224), so the lower limit of -208 used below is 16 under its
  // centre, half of the 32 pixels it is drawn high.
  float top = -224 - static_cast<float>(first->Height) / 2;
  // The bar's whole area, at full life and at none: different pictures.
  Render();
  long full = Brightness(192 - half, top, 192 + half, -208);
  enemy->Life = 0;
  Render();
  long none = Brightness(192 - half, top, 192 + half, -208);
  EXPECT_GT(full, 0);
  EXPECT_GT(none, 0);
  EXPECT_NE(full, none);
  // Half life: the left half looks as at zero life, the right half as at full.
  enemy->Life = 100;
  Render();
  long fullLeft = Brightness(192 - half, top, 192, -208), fullRight = Brightness(192, top, 192 + half, -208);
  enemy->Life = 0;
  Render();
  long noneLeft = Brightness(192 - half, top, 192, -208);
  // With 50 of 100 left the split falls at 128 of 256 pixels, the middle of the bar. Each half
  // then shows the same picture as in one of the two extreme cases, so the sums can be compared
  // for equality.
  enemy->Life = 50;
  Render();
  EXPECT_EQ(Brightness(192 - half, top, 192, -208), noneLeft);
  EXPECT_EQ(Brightness(192, top, 192 + half, -208), fullRight);
  // If both pictures looked alike on the left, the equality checks above would hold wherever the
  // split was, so the halves must be shown to differ.
  EXPECT_NE(noneLeft, fullLeft);
}

TEST_F(Overlay, CreditsFadeInAfterTenAndAHalfSeconds) {
  Actor::M->Mode = world::GAME_END;
  Render();
  EXPECT_EQ(Of(Kind::Text).size(), 2u);  // no title yet: only the frame rate and the hint line
  auto title = Spawn<EndString>(nullptr);
  struct Case {
    float age, alpha;
  };
  // The opacity is the age less 10.5, held between 0 and 1: 10.75 gives 0.25 and 30 gives 1. At
  // exactly 10.5 it is 0 and the lines are not drawn at all, not drawn invisibly.
  const Case cases[] = {{5, 0}, {10.5f, 0}, {10.75f, 0.25f}, {11, 0.5f}, {11.5f, 1}, {30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    // The age is set directly and Render passes no time, so each case is tested at exactly the age
    // listed.
    title->Age = c.age;
    Render();
    auto thanks = TextAt(-240, -240), present = TextAt(-120, -64), credit = TextAt(-150, 0);
    ASSERT_EQ(thanks.has_value(), c.alpha > 0);
    if (!thanks) continue;
    ASSERT_TRUE(present && credit);
    EXPECT_EQ(thanks->name, "Thank you for playing!");
    EXPECT_EQ(present->name, "Present by");
    EXPECT_FALSE(credit->name.empty());
    for (const auto& line : {*thanks, *present, *credit}) {
      EXPECT_NEAR(line.call.Colour.A, c.alpha, 1e-5);
      EXPECT_FLOAT_EQ(line.call.Spacing, 0.7f);
      EXPECT_EQ(line.scale, 1);
    }
  }
}

}  // namespace
