// The lost-connection watch of the network screens.
#include "shell/netgame/net_watch.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/netgame/netlink.h"
#include "shell/common/globals.h"

namespace netwatch {

namespace {

namespace key = platform::key;

enum class Screen { None, Selection, Exchanging, EndOfMatch };

const std::string kNothing;
// Points at one of the header's strings and, once set, stays set until Clear, so bytes arriving
// later do not take the loss back.
const std::string* gLost = nullptr;  // the words once lost
uint32_t gLostAt = 0;
Screen gScreen = Screen::None;
uint32_t gHeardAt = 0;
uint64_t gRecordsSeen = 0, gBytesSeen = 0;
std::string gNotice;
float gNoticeFor = 0;

uint32_t Now() { return platform::Get().GetTicks(); }

Screen Watched(const Mother* m) {
  if (m->NetPlay != 1) return Screen::None;
  if (m->Mode == world::GAME_SELECT) return Screen::Selection;
  if (m->Mode != world::GAME_PLAY) return Screen::None;
  return m->OutcomeTime > 3.5f ? Screen::EndOfMatch : Screen::Exchanging;
}

// Whether the other side was heard since the last look, as this screen counts it.
bool Heard(Screen screen) {
  // Both counts are brought up to date whichever one is compared, so traffic from one screen is
  // not news on the next. In a running match a heartbeat or half a record does not count as
  // hearing the other side.
  uint64_t records = netlink::RecordsIn(), bytes = netlink::BytesIn();
  bool heard = screen == Screen::Exchanging ? records != gRecordsSeen : bytes != gBytesSeen;
  gRecordsSeen = records;
  gBytesSeen = bytes;
  return heard;
}

}  // namespace

bool Frame(const uint8_t* keys, const uint8_t* previous, float dt) {
  Mother* m = Actor::M;
  uint32_t now = Now();
  if (gNoticeFor > 0) {
    gNoticeFor -= dt;
    if (gNoticeFor <= 0 || m->Mode != world::GAME_NET) gNotice.clear(), gNoticeFor = 0;
  }
  Screen screen = Watched(m);
  if (screen == Screen::None) {
    Clear();
    return false;
  }
  // A new screen starts its own count of silence.
  if (Heard(screen) || screen != gScreen) gHeardAt = now;
  gScreen = screen;
  if (!gLost) {
    // The selection screen waits for the other player's choice however long it takes.
    bool silent = screen != Screen::Selection && now - gHeardAt >= kSilenceMs;
    // The connection's own state is asked before silence, so a peer that left is named as such
    // even after five silent seconds.
    if (netlink::PeerLost()) gLost = netlink::PeerClosed() ? &kPeerLeft : &kConnectionLost;
    else if (silent) gLost = &kConnectionLost;
    if (gLost) gLostAt = now;
  }
  if (!gLost) return false;
  // Unsigned subtraction survives a wrap of the tick count: lost at 4294967290 and now 10 gives 16
  // ms.
  bool leave = now - gLostAt >= kLostShownMs || test_::Pushed(keys, previous, key::Z) ||
               test_::Pushed(keys, previous, key::X) || test_::Pushed(keys, previous, key::Escape);
  return leave;
}

bool Lost() { return gLost != nullptr; }

const std::string& LostText() {
  Mother* m = Actor::M;
  if (m->NetPlay != 1 || (m->Mode != world::GAME_PLAY && m->Mode != world::GAME_SELECT)) return kNothing;
  if (gLost) return *gLost;
  // This does not set gLost, so Frame does not end the match for it, and the words go once the
  // failure count is back to 30 or less.
  if (m->Mode == world::GAME_PLAY && netlink::SendFailures() > 30) return kConnectionLost;
  return kNothing;
}

// Takes the present totals as the baseline, so earlier traffic is not counted as heard. The notice
// is left alone, because Frame calls this on the network menu, where the notice is shown.
void Clear() {
  gLost = nullptr;
  gScreen = Screen::None;
  gHeardAt = Now();
  gRecordsSeen = netlink::RecordsIn();
  gBytesSeen = netlink::BytesIn();
}

uint32_t SilentForMs() { return gScreen == Screen::None ? 0 : Now() - gHeardAt; }

void Notice(const std::string& text) {
  gNotice = text;
  gNoticeFor = text.empty() ? 0 : kNoticeShown;
}

const std::string& CurrentNotice() { return gNotice; }

}  // namespace netwatch
