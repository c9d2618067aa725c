// The pause and the keys panel hold the world whole, from the very step in
// which their key goes down: no driver decides, no cooldown runs or trap is
// spent, nothing is spawned and no sound starts until the world resumes,
// and then a shot fired together with the key is fired after all.
#include <SDL/SDL_mixer.h>

#include <cstring>
#include <string>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/world.h"
#include "platform/keys.h"
#include "shell/screens/keys_panel.h"
#include "shell/screens/pause.h"
#include "shell/test_.h"
#include "tests/vehicle_fixture.h"

namespace {

class HoldTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    Mother* m = Actor::M;
    m->Mode = world::GAME_PLAY;
    m->NetPlay = 0;
    m->OnKeyControl = test_::KeyControl;
    std::memset(test_::bef, 0, sizeof test_::bef);
  }
  void TearDown() override {
    keys_panel::Show(false);
    play_pause::Clear();
    Actor::M->OnKeyControl = nullptr;
    Mix_HaltChannel(-1);
    VehicleTest::TearDown();
  }
  // Shots in the list fired by this vehicle.
  static int ShotsOf(const unit* u) {
    int n = 0;
    for (const auto& s : IterateAll<shot>())
      if (s->Owner.get() == u) n++;
    return n;
  }
};

// What a hold must leave as it was.
struct Still {
  float time, gunnerWait, trapperWait;
  int traps, shots, trapsLaid;
  Vector gunnerAt;
  bool operator==(const Still&) const = default;
};

TEST_F(HoldTest, PauseAndKeysPanelHoldTheWorldFromTheirFirstStep) {
  namespace key = platform::key;
  struct Case {
    const char* what;
    int key;  // holds the world, and a second press resumes it
  };
  const Case cases[] = {{"pause", key::P}, {"keys panel", key::F1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mother* m = Actor::M;
    vector::Frand_Value = 0.99f;  // every chance a driver draws says yes
    // The player at the origin facing +Z; a driver ahead of it coming at it
    // (it fires), one just ahead facing away with the player behind it (it
    // lays traps).
    auto me = Place<myunit>(0, {0, 0, 0}, 0);
    me->bAcceptInput = true;
    auto gunner = Place<enemyunit>(1, {0, 0, 400}, 32768, 1);
    auto trapper = Place<enemyunit>(2, {150, 0, 0}, 16384, 1);
    Run(0.2f);
    auto now = [&] {
      return Still{m->GameTime, gunner->ShotWait, trapper->TrapWait, trapper->TrapNum, ShotsOf(me.get()),
                   static_cast<int>(IterateAll<trap>().size()), gunner->Location};
    };
    ASSERT_GT(gunner->ShotWait, 0) << "the gunner is firing";
    ASSERT_LT(trapper->TrapNum, 10) << "the trapper is laying traps";
    ASSERT_EQ(ShotsOf(me.get()), 0);
    Still before = now();

    // The hold's key and fire go down in the same frame, and up again.
    Hold(c.key);
    Hold(kZ);
    Frame();
    Hold(c.key, false);
    Hold(kZ, false);
    ASSERT_TRUE(m->bHeld);
    EXPECT_EQ(now(), before) << "the step the key went down in took nothing";
    Mix_HaltChannel(-1);
    Run(1);
    EXPECT_EQ(now(), before) << "a second held";
    EXPECT_EQ(Mix_Playing(-1), 0) << "no sound started while held";

    Hold(c.key);
    Frame();
    Hold(c.key, false);
    ASSERT_FALSE(m->bHeld);
    Frame();
    EXPECT_EQ(ShotsOf(me.get()), 1) << "the shot fired with the hold's key is fired on resuming";
    EXPECT_NEAR(m->GameTime, before.time + 0.016f, 1e-5) << "resumed from the last step";
    Run(0.5f);
    EXPECT_NE(now(), before) << "the world runs again";

    KillEach<unit, shot, trap>();
    Frame();
  }
}

}  // namespace
