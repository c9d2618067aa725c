// The combat rules every weapon shares: the team test between any two
// actors, and which vehicle's hit shakes the local screen in single and
// network play.
#include "battle/combat.h"
#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "tests/vehicle_fixture.h"

namespace {

// Each test walks a table of cases over actors spawned into the fixture's world, setting the teams
// and the play mode on Actor::M before asking the combat rules for an answer. That world is shared
// by all rows of a test, so a row has to set every field its answer depends on.
class CombatTest : public VehicleTest {};

TEST_F(CombatTest, TeamsAreOnlyBetweenVehicles) {
  auto a = Spawn<myunit>(nullptr);
  auto b = Spawn<enemyunit>(nullptr);
  auto weapon = Spawn<shot>(nullptr);
  struct Case {
    int teamA, teamB;
    bool same;
  } cases[] = {{0, 0, true}, {0, 1, false}, {1, 1, true}};
  for (const Case& c : cases) {
    a->Team = c.teamA;
    b->Team = c.teamB;
    EXPECT_EQ(combat::SameTeam(a.get(), b.get()), c.same) << c.teamA << " " << c.teamB;
    EXPECT_EQ(combat::SameTeam(b.get(), a.get()), c.same);
  }
  // Here b is a real vehicle on team 1 from the last row, so only the other operand can make the
  // answer false.
  EXPECT_FALSE(combat::SameTeam(weapon.get(), b.get())) << "a weapon's owner with no team";
  EXPECT_FALSE(combat::SameTeam(nullptr, b.get()));
  EXPECT_FALSE(combat::SameTeam(a.get(), nullptr));
}

TEST_F(CombatTest, OnlyTheLocalPlayersVehicleShakesTheScreen) {
  auto me = Spawn<myunit>(nullptr);
  auto driver = Spawn<enemyunit>(nullptr);
  auto remote = Spawn<netunit>(nullptr);
  struct Case {
    const char* what;
    Actor* hit;
    int netPlay, team, playerSide;
    bool shakes;
  } cases[] = {
      {"single play, the player", me.get(), 0, 0, 0, true},
      {"single play, a driver", driver.get(), 0, 1, 0, false},
      {"network, our side", me.get(), 1, 1, 1, true},
      {"network, the player of the other side", me.get(), 1, 0, 1, false},
      {"network, the remote vehicle", remote.get(), 1, 1, 1, false},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    m->NetPlay = c.netPlay;
    m->PlayerSide = c.playerSide;
    // The cast is unchecked, so every actor in the table must be a unit. The last row has the same
    // team and side as "our side" and differs only in its class.
    static_cast<unit*>(c.hit)->Team = c.team;
    // Without this the 0.25 left by the first row would fail the second, which expects 0.
    m->CamShakeAmount = 0;
    EXPECT_EQ(combat::ShakesLocalScreen(c.hit), c.shakes) << c.what;
    combat::ShakeIfLocal(c.hit, 0.25f);
    EXPECT_EQ(m->CamShakeAmount, c.shakes ? 0.25f : 0) << c.what;
  }
  m->NetPlay = 0;
}

// A shot that strikes the other player's vehicle in network play takes no
// life from it here: its owner decides, and its records bring the life.
TEST_F(CombatTest, TheOtherPlayersVehicleLosesLifeOnlyOnItsOwnersSide) {
  auto me = Spawn<myunit>(nullptr);
  me->Team = 1;
  struct Case {
    const char* what;
    bool remote;
    int netPlay;
    float after;
  } cases[] = {
      {"network, the other player's vehicle", true, 1, 50},
      {"network, our own vehicle", false, 1, 40},
      {"single play, a driver", true, 0, 40},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m->NetPlay = c.netPlay;
    std::shared_ptr<unit> victim;
    if (c.remote)
      victim = Spawn<netunit>(nullptr);
    else
      victim = Spawn<myunit>(nullptr);
    // The shooter is on team 1, so the two are opponents in every row. One hit costs 10, hence 50
    // to 40 where life is taken.
    victim->Team = 0;
    victim->Life = 50;
    auto weapon = Spawn<shot>(me.get());
    weapon->Owner = me;
    weapon->Touch(victim.get());
    EXPECT_EQ(victim->Life, c.after);
  }
  m->NetPlay = 0;
}

}  // namespace
