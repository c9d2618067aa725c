// The Easy and Hard computer drivers: Hard turns away from a wall or an
// obstacle it is heading into, leads a crossing target so that its shot
// really meets it, and Easy holds fire while the player cannot see it,
// fights two at a time and its last driver closes in on a player far away;
// and
// section Options of the configuration file, where the difficulty is chosen.
#include <cmath>
#include <memory>
#include <string>

#include "battle/difficulty.h"
#include "battle/driver_easy.h"
#include "battle/driver_hard.h"
#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "shell/settings/ini.h"
#include "shell/settings/options.h"
#include "shell/hud/overlay_radar.h"
#include "arena/map.h"
#include "tests/vehicle_fixture.h"

namespace {

constexpr float kFacesZ = 0, kFacesX = 16384, kFacesMinusX = 49152;

class HardDriverTest : public VehicleTest {};

// Yaw units (65536 a turn) for degrees from +Z toward +X.
float Yaw(float degrees) { return degrees * 65536 / 360; }

TEST_F(HardDriverTest, TurnsAwayFromTheWallItIsHeadingInto) {
  // The ground is [-2000, 2000] on both axes with one block in the middle of
  // the +Z half; the player waits straight ahead, beyond the wall or block.
  auto arena = Spawn<map>(nullptr);
  arena->AddArea(-2000, -2000, 2000, 2000, true);
  arena->AddArea(-300, 600, 300, 1000, false);
  struct Case {
    const char* what;
    Vector at;
    float yaw;
    Vector towards;  // the side it should turn to; zero: straight on
  };
  const Case cases[] = {
      {"east wall, a little toward +Z", {1500, 0, -100}, Yaw(87), {0, 0, 1}},
      {"east wall, a little toward -Z", {1500, 0, 100}, Yaw(93), {0, 0, -1}},
      {"west wall, a little toward +Z", {-1500, 0, 0}, Yaw(-87), {0, 0, 1}},
      {"south wall, a little toward +X", {0, 0, -1500}, Yaw(177), {1, 0, 0}},
      {"block ahead, on its +X side", {80, 0, 0}, 0, {1, 0, 0}},
      {"block ahead, on its -X side", {-80, 0, 0}, 0, {-1, 0, 0}},
      {"open ground: straight on", {-1000, 0, -1000}, Yaw(45), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto self = Place<unit>(0, c.at, c.yaw, 1);
    Vector heading = self->Rotation.toVect();
    auto target = Place<unit>(0, c.at + heading * 3000, c.yaw, 0);  // facing away
    self->Speed = 40;
    self->Velocity = heading * 1500;
    self->DeltaTime = 0.016f;
    DriverMemory memory;
    Controls controls = driver_hard::Decide(*self, *target, &memory);
    Vector turned = self->Rotation.toVect() - heading;
    if (c.towards == Vector{0, 0, 0}) {
      EXPECT_LT(turned.vsize(), 1e-3f);
    } else {
      EXPECT_GT(vector::Dot(turned, c.towards), 0.01f) << "turned " << turned.X << ", " << turned.Z;
    }
    EXPECT_TRUE(controls.Forward);
    mother::Destroy(self.get());
    mother::Destroy(target.get());
    Frame();
  }
}

TEST_F(HardDriverTest, LeadsACrossingTargetAndItsShotMeetsIt) {
  // The target crosses 600 ahead at 1500 a second; the shot flies at 2600,
  // so it meets the target 0.2825 s later, 424 along its way.
  const float meet = 600 / std::sqrt(shot::Speed * shot::Speed - 1500 * 1500);
  struct Case {
    const char* what;
    bool aimAhead;  // heading at the meeting point, else at the target's present place
    bool fires, hits;
  };
  const Case cases[] = {{"aimed at where it will be", true, true, true},
                        {"aimed at where it is", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = Place<unit>(0, {0, 0, 600}, kFacesX, 0);
    target->Velocity = {1500, 0, 0};
    auto self = Place<unit>(0, {0, 0, 0}, kFacesZ, 1);
    self->DeltaTime = 0.016f;
    target->Location = {0, 0, 600};
    Vector lead = driver_hard::LeadPoint(*self, *target);
    EXPECT_NEAR(lead.X, 1500 * meet, 1);
    EXPECT_NEAR(lead.Z, 600, 1);
    self->Rotation = (c.aimAhead ? lead - self->Location : target->Location - self->Location).toRot();
    DriverMemory memory;
    Controls controls = driver_hard::Decide(*self, *target, &memory);
    EXPECT_EQ(controls.Fire, c.fires);
    // The real shot, fired along the heading either way.
    float life = target->Life;
    self->Shot();
    Run(0.6f);
    EXPECT_EQ(target->Life < life, c.hits) << "life " << target->Life;
    mother::Destroy(self.get());
    mother::Destroy(target.get());
    Frame();
  }
}

class EasyDriverTest : public VehicleTest {};

TEST_F(EasyDriverTest, HoldsFireWhileThePlayerCannotSeeIt) {
  vector::Frand_Value = 0.99f;
  struct Case {
    const char* what;
    Vector player;
    float playerYaw;
    bool fires;
  };
  // The Easy driver stands at the origin facing +X, lined up on the player.
  const Case cases[] = {
      {"the player faces it", {400, 0, 0}, kFacesMinusX, true},
      {"the player faces it a little aside", {400, 0, 0}, kFacesMinusX + Yaw(25), true},
      {"the player looks away", {400, 0, 0}, kFacesX, false},
      {"the player looks across", {400, 0, 0}, kFacesZ, false},
      {"just out of the player's view", {400, 0, 0}, kFacesMinusX + Yaw(40), false},
      {"the player faces it from too far", {900, 0, 0}, kFacesMinusX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto player = Place<myunit>(0, c.player, c.playerYaw, 0);
    auto self = Place<unit>(0, {0, 0, 0}, kFacesX, 1);
    self->DeltaTime = 0.016f;
    EXPECT_TRUE(enemyunit::Decide(*self, *player).Fire);  // Normal fires in every case
    self->Rotation = {0, kFacesX, 0};
    DriverMemory memory;
    EXPECT_EQ(driver_easy::Decide(*self, *player, &memory, driver_easy::ForStage(1)).Fire, c.fires);
    // After a shot it pauses before the next, though its gun is ready.
    if (c.fires) {
      EXPECT_FALSE(driver_easy::Decide(*self, *player, &memory, driver_easy::ForStage(1)).Fire);
    }
    mother::Destroy(self.get());
    mother::Destroy(player.get());
    Frame();
  }
}

TEST_F(EasyDriverTest, TwoFightAtOnceAndTheNearestWaitingOneTakesTheNextTurn) {
  vector::Frand_Value = 0.99f;
  difficulty::Set(difficulty::Easy);
  auto player = Place<myunit>(0, {0, 0, 0}, kFacesX, 0);
  auto a = Place<enemyunit>(0, {600, 0, 0}, kFacesMinusX, 1);
  auto b = Place<enemyunit>(1, {0, 0, 900}, kFacesX, 1);
  auto c = Place<enemyunit>(2, {-1300, 0, 0}, kFacesX, 1);
  auto d = Place<enemyunit>(0, {0, 0, -2000}, kFacesX, 1);
  auto decide = [&](enemyunit& e) {
    e.DeltaTime = 0.016f;
    return difficulty::Decide(e, *player);
  };
  for (auto* e : {a.get(), b.get(), c.get(), d.get()}) decide(*e);
  EXPECT_TRUE(a->Memory.Fighting);
  EXPECT_TRUE(b->Memory.Fighting);
  EXPECT_FALSE(c->Memory.Fighting);
  EXPECT_FALSE(d->Memory.Fighting);

  // Coming nearer than the fighters, lined up in the player's sight, a
  // waiting driver still waits and holds its fire.
  d->Location = {500, 0, 60};
  d->Rotation = (player->Location - d->Location).toRot();
  EXPECT_TRUE(enemyunit::Decide(*d, *player).Fire);  // Normal would fire
  d->Rotation = (player->Location - d->Location).toRot();
  EXPECT_FALSE(decide(*d).Fire);
  EXPECT_FALSE(d->Memory.Fighting);

  // A wrecked fighter hands its turn to the nearest waiting driver.
  a->Life = 0;
  d->Rotation = (player->Location - d->Location).toRot();
  EXPECT_TRUE(decide(*d).Fire);
  EXPECT_TRUE(d->Memory.Fighting);
  decide(*c);
  EXPECT_FALSE(c->Memory.Fighting);
  difficulty::Set(difficulty::Normal);
}

// The last driver of its team, out of the player's sight and far away for a
// few seconds, closes in on the player's line of fire at full speed instead
// of circling, and held off (no nearer for three seconds, as by a wall
// between them) it backs away a moment and tries again; with a team-mate
// still in the fight, or seen, it does not close in; closing in, it still
// never fires from off the player's screen.
TEST_F(EasyDriverTest, TheLastDriverFarAwayForLongClosesInOnThePlayersLineOfFire) {
  vector::Frand_Value = 0.99f;
  struct Case {
    const char* what;
    Vector at;        // where the driver stands; the player is at the origin facing +Z
    bool mate;        // a team-mate is still in the fight
    float seconds;    // how long it has been deciding there
    bool closesIn;
    bool backs;       // held off (it stands still here), it backs away a moment
  };
  const Case cases[] = {
      {"last, far behind the player for 4 s", {0, 0, -1200}, false, 4, true, false},
      {"last, far aside for 4 s", {1500, 0, 0}, false, 4, true, false},
      {"last, far behind for only 2 s", {0, 0, -1200}, false, 2, false, false},
      {"last, held off 3 s after closing in: backs away", {0, 0, -1200}, false, 6.5f, true, true},
      {"last, held off, backed a second: tries again", {0, 0, -1200}, false, 7.5f, true, false},
      {"a team-mate still fights", {0, 0, -1200}, true, 4, false, false},
      {"last, far ahead and seen", {0, 0, 650}, false, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto player = Place<myunit>(0, {0, 0, 0}, kFacesZ, 0);
    auto self = Place<enemyunit>(0, c.at, kFacesX, 1);
    std::shared_ptr<enemyunit> mate;
    if (c.mate) mate = Place<enemyunit>(1, {-3000, 0, 3000}, kFacesX, 1);
    self->Speed = 40;
    self->DeltaTime = 0.016f;
    DriverMemory memory;
    memory.Fighting = true;
    Controls last;
    for (int i = 0; i * 0.016f < c.seconds; i++) {
      last = driver_easy::Decide(*self, *player, &memory, driver_easy::ForStage(3));
      if (memory.Closing) {
        EXPECT_FALSE(last.Fire) << "fired from off the player's screen";
      }
    }
    EXPECT_EQ(memory.Closing, c.closesIn);
    if (c.closesIn) {
      EXPECT_EQ(last.Forward, !c.backs);
      EXPECT_EQ(last.Back, c.backs);
    }
    if (c.closesIn && !c.backs) {
      // Heading for the spot ahead of the player, where the player's guns point.
      Vector spot{0, 0, driver_easy::kSettleDistance};
      Vector want = (spot - self->Location).unit();
      Vector heading = self->Rotation.toVect();
      heading.Y = 0;
      EXPECT_GT(vector::Dot(heading.unit(), want), 0.95f);
    }
    for (auto* u : {static_cast<unit*>(self.get()), static_cast<unit*>(player.get()), static_cast<unit*>(mate.get())})
      if (u) mother::Destroy(u);
    Frame();
  }
}

TEST(DifficultyOptions, ReadFromSectionOptions) {
  // What the options screen stores is what the drivers and the radar use;
  // a value the screen does not offer keeps the default.
  struct Case {
    const char* text;
    difficulty::Level level;
    bool radar;
  };
  const Case cases[] = {
      {"[Global]\nWidth=640\n", difficulty::Normal, true},
      {"[Options]\nDifficulty=Hard\nRadar=0\n", difficulty::Hard, false},
      {"[Options]\nDifficulty=Easy\nRadar=1\n", difficulty::Easy, true},
      {"[Options]\nDifficulty=Brutal\nRadar=maybe\n", difficulty::Normal, true},
      {"[Options]\nDifficulty= Hard\n", difficulty::Normal, true},
  };
  struct Text : Ini {
    explicit Text(const std::string& s) { Parse(s); }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    options::Load(Text(c.text));
    options::Apply();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(difficulty::Current(), c.level);
    EXPECT_EQ(overlay::radar::Shown(), c.radar);
  }
  options::Reset();
  options::Apply();
}

}  // namespace

namespace {

TEST(DifficultyStages, AStageFileNamesItsPlaceAndOtherNamesCountAsTheFirst) {
  const std::pair<const char*, int> cases[] = {
      {"stage01.stg", 1}, {"stage03.stg", 3}, {"STAGE05.STG", 5}, {"stage\\stage04.stg", 4},
      {"stage00.stg", 1}, {"lose.stg", 1},    {"stage3.stg", 1},  {"stagexy.stg", 1}, {"", 1},
  };
  for (const auto& [name, place] : cases) EXPECT_EQ(difficulty::StagePlace(name), place) << name;
  // Past the last stage the Easy drivers fight as on the last.
  difficulty::SetStage(9);
  EXPECT_EQ(difficulty::Stage(), driver_easy::kStages);
  difficulty::SetStage(1);
}

}  // namespace
