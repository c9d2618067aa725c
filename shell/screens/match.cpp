// The match screen: its keys (the retry or the Versus winner first, then
// the give-up question, the pause, and in network play the exchange of
// records or the end-of-match choice), the outcome and its banner, the
// match overlay, the hint line and the camera.
#include "shell/screens/match.h"

#include <memory>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "core/world.h"
#include "platform/keys.h"
#include "battle/chase_camera.h"
#include "shell/screens/flow.h"
#include "shell/hud/overlay_draw.h"
#include "shell/hud/overlay_match.h"
#include "shell/netgame/net_outcome.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/screens/attract.h"
#include "shell/screens/give_up.h"
#include "shell/screens/hints.h"
#include "shell/screens/match_end.h"
#include "shell/screens/net_end.h"
#include "shell/screens/pause.h"
#include "shell/screens/vehicle_keys.h"
#include "shell/screens/screens.h"
#include "shell/common/globals.h"
#include "shell/twoplayer/split.h"
#include "shell/twoplayer/versus.h"

namespace match {

namespace {

namespace key = platform::key;

using test_::Pressed;

// Victory or defeat once a side is gone.
void Decide() {
  Mother* m = Actor::M;
  if (m->Outcome == Mother::kUndecided && split::IsVersus()) {
    versus::Decide();
  } else if (m->Outcome == Mother::kUndecided && m->NetPlay == 1) {
    m->Outcome = net_outcome::Decide();
  } else if (m->Outcome == Mother::kUndecided) {
    if (!Iterate<myunit>())
      m->Outcome = Mother::kLost;
    else if (!Iterate<enemyunit>())
      m->Outcome = Mother::kWon;
  }
}

// Draws the outcome banner and advances its clock. True when the match has
// been handed on (next stage or title): this frame's overlay is then over.
bool Outcome(float dt) {
  Mother* m = Actor::M;
  if (m->Outcome != Mother::kWon && m->Outcome != Mother::kLost) return false;
  bool won = m->Outcome == Mother::kWon;
  const char* banner = m->NetPlay ? (won ? "str_win.bmp" : "str_lose.bmp")
                                  : (won ? "str_clear.bmp" : "str_gover.bmp");
  if (split::IsVersus()) banner = versus::Banner();
  overlay::OutcomeBanner(banner, m->OutcomeTime);
  m->OutcomeTime += dt;
  if (!(m->OutcomeTime > 3)) return false;
  if (m->NetPlay) {
    net_end::Draw();
    return false;
  }
  if (attract::Running()) {
    attract::Stop();  // a demonstration never goes on to another stage or the ending
    return true;
  }
  if (split::IsVersus()) {
    if (versus::HandOn()) test_::GameStart();
    return true;
  }
  // A lost stage waits for the player's choice (match_end.h).
  if (won) test_::EndStage();
  return true;
}

const char* Hint(float shownSeconds) {
  const Mother* m = Actor::M;
  // The retry, the Versus winner and the give-up question name their own keys.
  if (match_end::Choosing() || match_end::VersusOver() || give_up::Asking()) return "";
  if (play_pause::Paused()) return play_pause::kHint;
  if (m->NetPlay && m->OutcomeTime > 3.5f) return net_end::Hint();
  if (shownSeconds < hints::kMatchHintSeconds && split::On()) return hints::Texts().both.c_str();
  if (shownSeconds < hints::kMatchHintSeconds)
    return (m->NetPlay ? hints::Texts().network : hints::Texts().single).c_str();
  return "";
}

// On a shared screen the top half follows player 1, or its team-mate.
void FollowPlayer() {
  auto me = split::On() ? split::Watched(1) : Iterate<myunit>();
  if (!me || Actor::M->bHeld) return;  // a held world's camera holds too
  chase_camera::Follow(*me, test_::V, &mother::CamPos, &mother::CamLook);
}

}  // namespace

void Keys(const uint8_t* keys, float) {
  Mother* m = Actor::M;
  if (match_end::Keys(keys)) return;
  if (give_up::Keys(keys)) {
    // A network match runs on while it asks: the vehicle holds no keys.
    static const uint8_t kNone[platform::kKeyCount] = {};
    if (m->Mode == world::GAME_PLAY && m->NetPlay == 1 && !(m->OutcomeTime > 3.5f)) netlink::Exchange(kNone);
    return;
  }
  if (Pressed(keys, key::P) || Pressed(keys, key::Pause)) play_pause::Toggle();  // single play only
  // A lost connection goes back to the title through the watch, three
  // seconds after it says so; Z leaves at once once sends have failed a while.
  if (m->NetPlay != 0 && netlink::SendFailures() > 40 && Pressed(keys, key::Z)) {
    test_::Reset();
    return;
  }
  if (m->NetPlay == 1) {
    if (net_end::Showing())
      net_end::Keys(keys);
    else
      netlink::Exchange(test_::VehicleKeys());
  }
}

void Draw(float dt) {
  Decide();
  if (!Outcome(dt)) overlay::Running(dt, attract::Running());
  // The other side has stopped answering for a while, or went away: drawn
  // last, over the banners and the end-of-match panel.
  if (netwatch::ConnectionFailedShown()) overlay::ConnectionFailed();
  match_end::Draw();
}

void Camera() {
  FollowPlayer();
  split::FollowSecond();
}

}  // namespace match

// In a match the counters, the radar and the player's own vehicle hold the
// lower part of the screen: the hint sits under the life bars.
const screens::Screen screens::kMatch = {world::GAME_PLAY, match::Keys, match::Draw, match::Hint, -136,
                                         match::Camera};
