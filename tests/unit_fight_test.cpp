// A whole fight: the player's vehicle, driven by a key script through the
// keyboard state, against a computer driver on open ground, until one of
// them is destroyed; the loser's wreck rises, falls and only then leaves.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "arena/map.h"
#include "tests/vehicle_fixture.h"

namespace {

class UnitFightTest : public VehicleTest {};

// What the test sees of one vehicle, frame by frame.
struct Watch {
  std::shared_ptr<unit> u;
  bool dying = false, rose = false, gone = false;
  int fallingFramesListed = 0;  // frames it was still in the world with its wreck falling
  float deathY = 0, top = 0, lastY = 0, lastFall = 0;
  void See() {
    if (gone) return;
    if (!Listed(u.get())) {
      gone = true;
      return;
    }
    if (!u->bDying) return;
    if (!dying) {
      dying = true;
      deathY = top = lastY = u->Location.Y;
    }
    top = std::max(top, u->Location.Y);
    if (top > deathY + 200) rose = true;
    if (rose && u->Location.Y < lastY) {
      fallingFramesListed++;
      lastFall = u->Velocity.Y;
    }
    lastY = u->Location.Y;
  }
  static bool Listed(const Actor* a) {
    for (const auto& x : Actor::M->Actors)
      if (x.get() == a) return true;
    return false;
  }
};

TEST_F(UnitFightTest, APlayerAndAComputerDriverFightUntilOneWreckHasFallen) {
  vector::Seed(20240611);
  auto arena = Spawn<map>(nullptr);
  arena->AddArea(-4000, -4000, 4000, 4000, true);  // open ground
  auto player = Place<myunit>(2, {0, 0, -700}, 0, 0);          // "TPR 2nd", facing +Z
  auto enemy = Place<enemyunit>(0, {0, 0, 700}, 32768, 1);     // facing -Z, at the player

  // The player fires all along and backs off in short bursts, turning a little now and then.
  int64_t f0 = platform_->FramesStarted();
  std::ostringstream script;
  script << f0 << " down z\n";
  for (int64_t k = 0; k < 40; k++) {
    int64_t at = f0 + 30 + k * 90;
    script << at << " down down\n" << at + 40 << " up down\n";
    if (k % 3 == 1) script << at + 10 << " down left\n" << at + 16 << " up left\n";
  }
  std::vector<platform::KeyEvent> events;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript(script.str(), &events, &error)) << error;
  platform_->SetScript(events);

  Watch p{player}, e{enemy};
  int frames = 0;
  while (!p.gone && !e.gone && frames < 60 * 60) {
    Frame();
    frames++;
    p.See();
    e.See();
  }
  ASSERT_TRUE(p.gone || e.gone) << "a fight of a minute ends; lives " << player->Life << ", "
                                << enemy->Life;
  Watch& loser = p.gone ? p : e;
  Watch& winner = p.gone ? e : p;
  EXPECT_TRUE(loser.dying);
  EXPECT_TRUE(loser.rose) << "the wreck jumps";
  EXPECT_GE(loser.fallingFramesListed, 2) << "it falls while still in the world";
  EXPECT_LT(loser.lastFall, -100) << "and leaves once it falls fast";
  EXPECT_GT(loser.lastFall, -400) << "not later";
  EXPECT_EQ(loser.u->Life, 0);
  EXPECT_FALSE(winner.gone);
  EXPECT_GT(winner.u->Life, 0) << "this fight has a survivor";
  EXPECT_FALSE(winner.u->bDying);
  EXPECT_TRUE(e.gone) << "the player wins this one";
  std::printf("fight: the %s's vehicle left first, after %.1f s; the other has %.0f life\n",
              p.gone ? "player" : "computer", frames * Step(), winner.u->Life);
}

}  // namespace
