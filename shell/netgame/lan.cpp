// LAN discovery on the network menu.
#include "shell/netgame/lan.h"

#include "platform/lines.h"

#include <unistd.h>

#include <cstdio>

#include "core/actor.h"
#include "core/mother.h"
#include "net/Udp.h"
#include "net/address.h"
#include "shell/settings/config.h"
#include "shell/settings/ini.h"
#include "shell/netgame/netlink.h"
#include "shell/netgame/netplay.h"
#include "shell/common/globals.h"
#include "core/world.h"
#include "platform/keys.h"

namespace lan {

namespace {

namespace key = platform::key;

// Loopback until the game itself asks for the LAN: tests and the headless
// runner never send a datagram off this machine.
uint32_t gTarget = net::kLoopbackBroadcast;
uint16_t gPort = net::kDiscoveryPort;
bool gLoopbackOnly = true;
// Once an option has named the target, SetDefaults leaves it alone, so ReadOptions and SetDefaults
// may run in either order.
bool gTargetSet = false;
net::DiscoveryAnswerer gAnswerer;
net::DiscoveryFinder gFinder;
// Milliseconds summed from the frame times; each frame's fraction is cut, so 0.0167 s adds 16.
uint32_t gClock = 0;
int gPicked = -1;

std::string MachineName() {
  // The zeroed buffer and the length one short keep the name terminated even when it fills the
  // space.
  char name[64] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "host";
  return name;
}

// A player's typo in the options never stops the game: the default stays,
// with one line saying so.
void BadOption(const std::string& fileName, const char* key, const std::string& value, const char* why) {
  std::fprintf(stderr, "wobble-racer: %s: Options %s=%s %s; using the default\n", fileName.c_str(), key,
               text::Quoted(value).c_str(), why);
  std::fflush(stderr);
}

}  // namespace

void ReadOptions(const Ini& ini, const std::string& fileName) {
  const Ini::Section* options = ini.Find("Options");
  if (!options) return;
  if (auto a = options->find("DiscoveryAddress"); a != options->end()) {
    uint32_t n = net::ParseAddress(a->second);
    // NoAddress alone does not refuse the option: the broadcast address is a valid target and is
    // let through by its text.
    if (n == net::NoAddress && a->second != "255.255.255.255") {
      BadOption(fileName, "DiscoveryAddress", a->second, "is not an IPv4 address");
    } else {
      gTarget = n;
      gTargetSet = true;
    }
  }
  if (auto p = options->find("DiscoveryPort"); p != options->end()) {
    uint32_t v = 0;
    // The range is checked before the cast to 16 bits, where 65536 would become 0.
    if (!config::ParseUnsigned(p->second, &v) || v < 1 || v > 65535)
      BadOption(fileName, "DiscoveryPort", p->second, "is not a port from 1 to 65535");
    else
      gPort = static_cast<uint16_t>(v);
  }
}

void SetDefaults(uint32_t target, bool loopbackOnly) {
  if (!gTargetSet) gTarget = target;
  gLoopbackOnly = loopbackOnly;
}

uint32_t Target() { return gTarget; }
uint16_t Port() { return gPort; }
bool LoopbackOnly() { return gLoopbackOnly; }

void Frame(float dt) {
  Mother* m = Actor::M;
  gClock += static_cast<uint32_t>(dt * 1000);
  bool menu = m->Mode == world::GAME_NET && m->NetMenuLevel == 1;
  // The two cases need different cursor rows, so at most one of them holds in a frame.
  bool hosting = menu && m->Cursor == 0 && m->NetPlay == 1;
  bool finding = menu && m->Cursor == 1 && m->NetPlay == 0;
  if (hosting) {
    if (!gAnswerer.IsOpen()) {
      // netlink::Host fills HostAddresses and netlink::Leave empties it; with none known the
      // answerer is given 0 instead.
      const auto& mine = netplay::HostAddresses();
      gAnswerer.Open(gPort, Udp::port, MachineName(), mine.empty() ? 0 : net::ParseAddress(mine[0]));
    }
    gAnswerer.Poll();
  } else if (gAnswerer.IsOpen()) {
    gAnswerer.Close();
  }
  if (finding) {
    if (!gFinder.IsOpen()) {
      gFinder.Open(gTarget, gPort, gLoopbackOnly);
      gPicked = -1;
    }
    gFinder.Poll(gClock);
    // If the list is shorter after the poll, a pick of 2 with two hosts left becomes 1, and with
    // none left it becomes -1. The size is cast to int because -1 compared with an unsigned size
    // would count as huge.
    if (gPicked >= static_cast<int>(gFinder.Hosts().size())) gPicked = static_cast<int>(gFinder.Hosts().size()) - 1;
  } else if (gFinder.IsOpen() && !(m->Mode == world::GAME_NET && m->NetMenuLevel == 2)) {
    // Kept while a picked host is called, so the list is back if it fails.
    gFinder.Close();
    gPicked = -1;
  }
}

const std::vector<net::FoundHost>& Hosts() { return gFinder.Hosts(); }

bool NoQuerySent() { return gFinder.IsOpen() && gFinder.NoneSent(); }

int Picked() { return gPicked; }

bool EntryKeys(const uint8_t* keys, const uint8_t* previous) {
  Mother* m = Actor::M;
  int count = static_cast<int>(gFinder.Hosts().size());
  // With two hosts Down goes from -1 to 0 to 1 and then stops; a further press is not taken here.
  if (test_::Pushed(keys, previous, key::Down) && gPicked + 1 < count) {
    gPicked++;
    return true;
  }
  if (test_::Pushed(keys, previous, key::Up) && gPicked >= 0) {
    gPicked--;
    return true;
  }
  if (test_::Pushed(keys, previous, key::Z) && gPicked >= 0 && gPicked < count) {
    const net::FoundHost& h = gFinder.Hosts()[static_cast<size_t>(gPicked)];
    // Level 2 makes Frame keep the finder open during the call, although NetPlay 1 ends the
    // finding state.
    m->NetMenuLevel = 2;
    netlink::CallAt(net::AddressText(h.Address), h.Port);
    m->NetPlay = 1;
    m->PlayerSide = 1;
    return true;
  }
  return false;
}

void Stop() {
  gAnswerer.Close();
  gFinder.Close();
  // Frame opens a socket again if the menu's state still asks for it, so that state has to change
  // too.
  gPicked = -1;
}

}  // namespace lan
