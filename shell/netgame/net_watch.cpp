// The lost-connection watch of the network screens.
#include "shell/netgame/net_watch.h"

#include "core/actor.h"
#include "core/mother.h"
#include "shell/netgame/netlink.h"
#include "shell/test_.h"
#include "core/world.h"
#include "platform/keys.h"

namespace netwatch {

namespace {

namespace key = platform::key;

bool gLost = false;
float gLostFor = 0;
float gSilentFor = 0;
uint64_t gBytesSeen = 0;
std::string gNotice;
float gNoticeFor = 0;

}  // namespace

bool Frame(const uint8_t* keys, const uint8_t* previous, float dt) {
  Mother* m = Actor::M;
  if (gNoticeFor > 0) {
    gNoticeFor -= dt;
    if (gNoticeFor <= 0 || m->Mode != world::GAME_NET) gNotice.clear(), gNoticeFor = 0;
  }
  bool watched = m->NetPlay == 1 && (m->Mode == world::GAME_SELECT || m->Mode == world::GAME_PLAY);
  if (!watched) {
    Clear();
    return false;
  }
  uint64_t bytes = netlink::BytesIn();
  bool exchanging = m->Mode == world::GAME_PLAY && !(m->OutcomeTime > 3.5f);
  if (bytes != gBytesSeen || !exchanging)
    gSilentFor = 0;
  else
    gSilentFor += dt;
  gBytesSeen = bytes;
  // While records are exchanged a closed peer makes every frame's send
  // fail, and the match's own count of failed frames takes it from there.
  if ((netlink::PeerLost() && !exchanging) || gSilentFor >= kSilence) gLost = true;
  if (!gLost) return false;
  gLostFor += dt;
  bool leave = gLostFor >= kLostShown || test_::Pushed(keys, previous, key::Z) || test_::Pushed(keys, previous, key::X);
  if (!leave) return false;
  test_::Reset();
  return true;
}

bool Lost() { return gLost; }

bool ConnectionFailedShown() {
  Mother* m = Actor::M;
  if (m->NetPlay != 1) return false;
  if (m->Mode == world::GAME_PLAY) return gLost || netlink::SendFailures() > 30;
  return m->Mode == world::GAME_SELECT && gLost;
}

void Clear() {
  gLost = false;
  gLostFor = gSilentFor = 0;
  gBytesSeen = netlink::BytesIn();
}

void Notice(const std::string& text) {
  gNotice = text;
  gNoticeFor = text.empty() ? 0 : kNoticeShown;
}

const std::string& CurrentNotice() { return gNotice; }

}  // namespace netwatch
