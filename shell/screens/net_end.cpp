// The choice after a network match.
#include "shell/screens/net_end.h"

#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/screens/flow.h"
#include "shell/hud/overlay_draw.h"
#include "shell/netgame/netlink.h"
#include "shell/common/globals.h"

namespace net_end {

namespace {

namespace key = platform::key;
using overlay::Text;
using overlay::White;

using test_::Pressed;

// Both players want another match: back to the selection screen over the
// same connection.
void Rematch() {
  test_::EnterMode(world::GAME_SELECT);
  test_::ClearFor(test_::Transition::Rematch);
  test_::SelectStart();
}

}  // namespace

bool Showing() {
  const Mother* m = Actor::M;
  return m->NetPlay == 1 && m->OutcomeTime > 3.5f;
}

void Keys(const uint8_t* keys) {
  Mother* m = Actor::M;
  if (m->LocalAnswer != 0 && m->RemoteAnswer != 0) {
    if (m->LocalAnswer == 1 && m->RemoteAnswer == 1)
      Rematch();
    else
      test_::Reset();
    return;
  }
  if (m->LocalAnswer == 0) {
    if (Pressed(keys, key::Z)) {
      netlink::SendAnswer(true);
      m->LocalAnswer = 1;
      subs::PlaySound("sel.wav");
    } else if (Pressed(keys, key::X)) {
      // Finishing ends the game whatever the other side answers: no need to wait for it.
      netlink::SendAnswer(false);
      m->LocalAnswer = -1;
      subs::PlaySound("sel.wav");
      test_::Reset();
      return;
    }
  }
  int answer = netlink::ReceiveAnswer();
  if (answer != 0) m->RemoteAnswer = answer;
}

void Draw() {
  Mother* m = Actor::M;
  overlay::Picture("black.bmp", 0, 0, 8, 0.3f);
  Text("Z: Retry", -80, -32, White, 0.6f, 0.9f);
  Text("X: Finish", -80, 0, White, 0.6f, 0.9f);
  std::string other = "Other's : ";
  if (m->RemoteAnswer == 1) other += "RETRY";
  if (m->RemoteAnswer == -1) other += "FINISH";
  Text(other, -100, 32, White, 0.6f, 0.6f);
}

const char* Hint() { return "Z another match  X finish  Esc leave"; }

}  // namespace net_end
