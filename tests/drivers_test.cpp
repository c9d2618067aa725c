// The drivers: the computer driver's decisions from where the player is, its
// steering, its controls when the player is gone; the remote vehicle's
// one-frame controls; and the player's keys.
#include <cmath>
#include <string>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "fx/fire.h"
#include "tests/vehicle_fixture.h"

namespace {

// These tests set a player and one computer-driven or remote vehicle in known places and compare
// the controls, heading, speed or lifetime that follow. The decision and steering tests call
// EnemyProc directly on hand-set fields, while the others let world frames run, so there the
// controls also have to move the vehicle. Flags turns a vehicle's controls into a string, so one
// comparison covers both the controls that must be on and those that must be off. Random draws are
// pinned through vector::Frand_Value, which is shared by the whole program. Cases clear their
// actors and run a frame before the next case spawns its own.
class DriversTest : public VehicleTest {};

// The seven controls as letters: Left Right Forward Back Shot Trap boost (U).
std::string Flags(const enemyunit& e) {
  // Letters are added in a fixed order, so an expected string must keep to it: firing while
  // braking is "BS", never "SB".
  std::string s;
  if (e.bLeft) s += 'L';
  if (e.bRight) s += 'R';
  if (e.bForward) s += 'F';
  if (e.bBack) s += 'B';
  if (e.bShot) s += 'S';
  if (e.bTrap) s += 'T';
  if (e.bBoost) s += 'U';
  return s;
}

// These degrees run the opposite way to Yaw, where 0 is +Z and 16384 is +X. At(300, 36) gives
// about (243, 0, 176), which is 36 degrees off the nose of a vehicle facing +X.
Vector At(float distance, float degrees) {  // from the origin, 0 degrees = +X, 90 = +Z
  float r = degrees * 3.14159265f / 180;
  return {distance * std::cos(r), 0, distance * std::sin(r)};
}

TEST_F(DriversTest, TheComputerDriverDecidesFromThePlayersPlace) {
  // Yaw counts 65536 to a full turn, so a quarter turn is 16384.
  constexpr float kFacesX = 16384, kFacesZ = 0, kFacesMinusX = 49152, kFacesMinusZ = 32768;
  struct Case {
    const char* what;
    float yaw;       // the computer driver's, at the origin
    Vector player;
    float playerYaw;
    float speed, boostTime, chance;  // chance: what every random draw gives
    const char* flags;
  };
  // Neighbouring rows differ in one input to bracket a limit from both sides. At 36 degrees off
  // the vehicle fires and at 38 it doesn't; behind at an angle, a draw of 0.99 gives nothing, 0.15
  // a trap, and 0.05 both trap and boost. Changing one row's input can therefore leave a limit
  // untested.
  const Case cases[] = {
      {"far away: drives", kFacesMinusZ, {0, 0, 1000}, kFacesZ, 0, 0, 0, "F"},
      {"near, beside, not aimed at: coasts", kFacesZ, {200, 0, 0}, kFacesZ, 0, 0, 0, ""},
      {"the player aims at it: drives", kFacesZ, {200, 0, 0}, kFacesMinusX, 0, 0, 0.99f, "F"},
      {"lined up and fast: brakes while firing", kFacesX, {300, 0, 0}, kFacesZ, 35, 0, 0.99f, "BS"},
      {"lined up and slow: drives and fires", kFacesX, {300, 0, 0}, kFacesZ, 20, 0, 0.99f, "FS"},
      {"lined up far away: boosts", kFacesX, {1000, 0, 0}, kFacesZ, 20, 0, 0.99f, "FSU"},
      {"lined up far away and fast", kFacesX, {1000, 0, 0}, kFacesZ, 35, 0, 0.99f, "BSU"},
      {"boosting: always drives", kFacesX, {300, 0, 0}, kFacesZ, 35, 4.5f, 0.99f, "FS"},
      {"after the boost's first seconds", kFacesX, {300, 0, 0}, kFacesZ, 35, 3.9f, 0.99f, "BS"},
      {"player right behind: trap", kFacesX, {-150, 0, 0}, kFacesZ, 0, 0, 0.99f, "T"},
      {"player right behind, lucky: trap and boost", kFacesX, {-150, 0, 0}, kFacesZ, 0, 0, 0.05f, "TU"},
      {"behind at an angle, unlucky", kFacesX, At(150, 134), kFacesZ, 0, 0, 0.99f, ""},
      {"behind at an angle, trap chance", kFacesX, At(150, 134), kFacesZ, 0, 0, 0.15f, "T"},
      {"behind at an angle, both chances", kFacesX, At(150, 134), kFacesZ, 0, 0, 0.05f, "TU"},
      {"behind but past 192: no trap", kFacesX, {-200, 0, 0}, kFacesZ, 0, 0, 0.05f, "U"},
      {"behind past 256: drives, no boost", kFacesX, {-300, 0, 0}, kFacesZ, 0, 0, 0.05f, "F"},
      {"36 degrees off: fires", kFacesX, At(300, 36), kFacesZ, 0, 0, 0.99f, "FS"},
      {"38 degrees off: holds fire", kFacesX, At(300, 38), kFacesZ, 0, 0, 0.99f, "F"},
  };
  for (const Case& c : cases) {
    vector::Frand_Value = c.chance;
    auto player = Spawn<myunit>(nullptr);
    player->Location = c.player;
    player->Rotation = {0, c.playerYaw, 0};
    auto e = Spawn<enemyunit>(nullptr);
    e->Rotation = {0, c.yaw, 0};
    e->Speed = c.speed;
    e->BoostTime = c.boostTime;
    // No expected string holds L or R, so a case passes only if EnemyProc clears both.
    e->bLeft = e->bRight = true;  // never used by the computer
    // Called without a frame, so position, speed and boost time are still exactly those of the
    // case when the decision is made.
    e->EnemyProc();
    EXPECT_EQ(Flags(*e), c.flags) << c.what;
    KillAll<unit>();
    // The frame lets the killed vehicles go, so the next case's driver finds only its own player.
    Frame();
  }
}

TEST_F(DriversTest, TheComputerDriverTurnsTowardThePlayerByItsSpeed) {
  struct Case {
    float speed;
    int toward;  // +1 toward the player, -1 away, 0 not at all
  };
  float last = 0;
  // The two positive speeds must stay in rising order, because each is compared with the turn
  // before it through last.
  for (Case c : {Case{0, 0}, Case{10, 1}, Case{40, 1}, Case{-20, -1}}) {
    auto player = Spawn<myunit>(nullptr);
    player->Location = {1000, 0, 0};  // to its right
    auto e = Spawn<enemyunit>(nullptr);
    e->Speed = c.speed;
    // No frame runs here to set the time step, so the test supplies it.
    e->DeltaTime = 1.0f / 60;
    e->EnemyProc();
    Vector h = e->Rotation.toVect();
    // The heading starts as (0, 0, 1) and the player lies along (1, 0, 0), so the blend is (k, 0,
    // 1) before it is scaled to length 1. At speed 10, k is 10 * 0.01 * 10 / 60 = 0.0167; at speed
    // -20 it is -0.033, which turns the nose away.
    float k = c.speed * 0.01f * 10 / 60;  // the player's direction is added at this weight
    EXPECT_NEAR(h.X, k / std::sqrt(1 + k * k), 1e-4f) << c.speed;
    // The narrow band around zero keeps rounding in toVect from counting as a turn at speed 0.
    EXPECT_EQ(h.X > 1e-6f ? 1 : h.X < -1e-6f ? -1 : 0, c.toward) << c.speed;
    if (c.toward > 0) {
      EXPECT_GT(h.X, last) << "faster turns more";
      last = h.X;
    }
    KillAll<unit>();
    Frame();
  }
}

TEST_F(DriversTest, WithoutAPlayerTheComputerDriverKeepsItsLastControls) {
  auto player = Place<myunit>(0, {0, 0, 3000}, 0);
  // With the player exactly behind, adding its direction to the heading favours neither side, so
  // the vehicle keeps running along -Z and the distance check at the end can use Z alone.
  auto e = Place<enemyunit>(0, {0, 0, 0}, 32768, 1);  // facing away from the player
  Run(0.5f);
  ASSERT_EQ(Flags(*e), "F");
  mother::Destroy(player.get());
  Frame();
  vector::Frand_Value = 0;  // any fresh decision near nobody would now differ
  Run(2);
  EXPECT_EQ(Flags(*e), "F");
  EXPECT_NEAR(e->Speed, 40, 0.5f) << "still driving";
  EXPECT_LT(e->Location.Z, -1500);
}

TEST_F(DriversTest, ARemoteVehicleActsOnEachSetOfControlsForOneFrame) {
  auto player = Place<myunit>(0, {1000, 0, 0}, 0);
  // In this place a computer driver would drive and fire, so the empty controls after a second
  // show that netunit makes no such decision.
  auto n = Place<netunit>(0, {0, 0, 0}, 16384, 1);  // lined up with the player
  Run(1);
  EXPECT_EQ(Flags(*n), "") << "it decides nothing itself";
  EXPECT_EQ(IterateAll<shot>().size(), 0u);
  n->bForward = n->bShot = true;
  Frame();
  // The controls are cleared within the frame that obeyed them; the speed and the single shot
  // below show that they were used first.
  EXPECT_EQ(Flags(*n), "");
  EXPECT_GT(n->Speed, 0);
  EXPECT_EQ(IterateAll<shot>().size(), 1u);
  float speed = n->Speed;
  Frame();
  EXPECT_LT(n->Speed, speed) << "without new controls it coasts";
}

// Both vehicles wrecked in the same frame: the other player's wreck falls
// as long as our own (it obeys no controls and keeps no grip once wrecked),
// so both leave together; told that its record is 100 ms old, it leaves
// about 100 ms sooner, as its owner's wreck does on the owner's side.
TEST_F(DriversTest, TheOtherPlayersWreckFallsAsLongAsItsOwners) {
  struct Case {
    // Seconds by which the record is said to be old. At 60 frames a second, 0.1 is the 6 frames
    // expected in sooner.
    float lead;
    int sooner;  // frames
  } cases[] = {{0, 0}, {0.1f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lead);
    auto player = Place<myunit>(0, {1000, 0, 0}, 0);
    auto n = Place<netunit>(0, {0, 0, 0}, 16384, 1);
    Run(1);
    n->TakeState(n->Location, n->Rotation, {}, c.lead);
    // Set so that a wreck which still obeyed controls would fall differently and leave at another
    // time.
    n->bForward = true;
    // Both lives end with no frame between, so the two falls are counted from the same moment.
    player->Life = n->Life = 0;
    int mineLeft = -1, theirsLeft = -1;
    // The cap of 400 frames ends the loop if a wreck never leaves. Its count then stays at -1, and
    // the checks below fail.
    for (int f = 1; f < 400 && (mineLeft < 0 || theirsLeft < 0); f++) {
      Frame();
      if (mineLeft < 0 && !IterateLive<myunit>()) mineLeft = f;
      if (theirsLeft < 0 && !IterateLive<netunit>()) theirsLeft = f;
    }
    ASSERT_GT(mineLeft, 60) << "a wreck falls for a while";
    EXPECT_NEAR(mineLeft - theirsLeft, c.sooner, 1);
    KillAll<Actor>();
    Run(1);
  }
}

struct KeyRun {
  Vector at, velocity;
  float speed, yaw;
};

class PlayerKeysTest : public DriversTest {
 protected:
  // Runs one vehicle for a second with the keys held and returns where it ended up. Each call
  // starts from the same row, place, heading and speed and releases its keys afterwards, so two
  // results differ only through the keys. The values are copied out before the actors are killed.
  KeyRun Drive(const std::vector<int>& keys) {
    auto u = Place<myunit>(2, {0, 0, 0}, 0);
    u->Speed = 20;
    for (int k : keys) Hold(k);
    Run(1);
    for (int k : keys) Hold(k, false);
    KeyRun r{u->Location, u->Velocity, u->Speed, u->Rotation.Yaw};
    KillAll<Actor>();
    Frame();
    return r;
  }
};

TEST_F(PlayerKeysTest, OppositeKeysTogetherActAsTheFirstAlone) {
  struct Case {
    std::vector<int> both, first;
  };
  const Case cases[] = {
      {{kUp, kDown}, {kUp}},
      {{kUp, kLeft, kRight}, {kUp, kLeft}},
      {{kDown, kLeft, kRight}, {kDown, kLeft}},
  };
  for (const Case& c : cases) {
    KeyRun both = Drive(c.both), first = Drive(c.first);
    // Exact equality is meant: if the second key is ignored, both runs go through identical
    // arithmetic.
    EXPECT_EQ(both.at, first.at);
    EXPECT_EQ(both.velocity, first.velocity);
    EXPECT_EQ(both.speed, first.speed);
    EXPECT_EQ(both.yaw, first.yaw);
  }
  // Without this check the rows above would also pass if the left and right keys did nothing.
  KeyRun right = Drive({kUp, kRight}), left = Drive({kUp, kLeft});
  EXPECT_NE(right.yaw, left.yaw) << "Right alone does steer";
}

TEST_F(PlayerKeysTest, KeysAreIgnoredWhenThePlayerMayNotDrive) {
  struct Case {
    const char* what;
    int started, netPlay, playerSide, team;
    bool dying, obeys;
  };
  // The two network rows differ only in playerSide: a team 1 vehicle obeys the keys when this side
  // is 1 and ignores them when it is 0.
  const Case cases[] = {
      {"in a match", 1, 0, 0, 0, false, true},
      {"before the start", 0, 0, 0, 0, false, false},
      {"wrecked", 1, 0, 0, 0, true, false},
      {"network, this side's vehicle", 1, 1, 1, 1, false, true},
      {"network, the other side's vehicle", 1, 1, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    Actor::M->NetPlay = c.netPlay;
    Actor::M->PlayerSide = c.playerSide;
    auto u = Place<myunit>(0, {0, 0, 0}, 0, c.team);
    Actor::M->bStarted = c.started;
    if (c.dying) u->Life = 0;
    // Drive, steer and the three action keys are held together, so one run can show speed, exhaust
    // flames, a trap laid and a boost begun.
    for (int k : {kUp, kLeft, kZ, kX, kC}) Hold(k);
    Run(0.5f);
    for (int k : {kUp, kLeft, kZ, kX, kC}) Hold(k, false);
    EXPECT_EQ(u->Speed > 0, c.obeys) << c.what;
    EXPECT_EQ(IterateAll<fireeffect>().empty(), !c.obeys) << c.what;
    // Falling below 10 means that a trap was laid; an ignored key leaves the count at 10 or more.
    EXPECT_EQ(u->TrapNum < 10, c.obeys) << c.what;
    EXPECT_EQ(u->BoostTime > 0, c.obeys) << c.what;
    if (c.dying) {
      EXPECT_TRUE(u->bDying) << "the wreck's sequence goes on";
    }
    Actor::M->bStarted = 1;
    KillAll<Actor>();
    Frame();
  }
}

}  // namespace
