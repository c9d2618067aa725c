// The network menu: host or client (Left / Right, Z), then for a host the
// wait for a caller with this machine's addresses, for a client the games
// found on the LAN (Up / Down) and the address typed in four parts (Left /
// Right between them, digits, Backspace), Z calling it; X goes back a level.
#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "net/Udp.h"
#include "net/address.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/screens/flow.h"
#include "shell/hud/overlay_draw.h"
#include "shell/netgame/lan.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/netgame/netplay.h"
#include "shell/screens/screens.h"
#include "shell/common/globals.h"

namespace network_menu {

namespace {

namespace key = platform::key;
using overlay::MenuAlpha;
using overlay::Picture;
using overlay::Text;
using overlay::White;

using screens::kMove;
using screens::kSelect;

using test_::Pressed;

void AddressKeys(const uint8_t* keys) {
  Mother* m = Actor::M;
  if (Pressed(keys, key::Left) && m->IpField > 0) {
    m->IpField--;
    subs::PlaySound(kMove);
  }
  if (Pressed(keys, key::Right) && m->IpField < 3) {
    m->IpField++;
    subs::PlaySound(kMove);
  }
  std::string& part = m->IpParts[m->IpField];
  if (part.size() < 3) {
    for (int d = 0; d <= 9; d++) {
      if (Pressed(keys, key::Digit0 + d) || Pressed(keys, key::Pad0 + d)) {
        part += static_cast<char>('0' + d);
        break;
      }
    }
  }
  if (!part.empty() && Pressed(keys, key::Backspace)) part.pop_back();
}

void Keys(const uint8_t* keys, float) {
  Mother* m = Actor::M;
  bool client = m->PlayerSide == 1;

  if (m->NetPlay == 1) {
    switch (netlink::Poll()) {
      case netlink::Join::Connected:
        test_::EnterMode(world::GAME_SELECT);
        m->Cursor = 0;
        test_::SelectStart();
        return;
      case netlink::Join::Failed:
        // The call was not answered: back to the address, which stays typed,
        // with a word on why.
        netwatch::Notice(netlink::CallFailure());
        m->NetPlay = 0;
        m->NetMenuLevel = client ? 1 : 0;
        break;
      case netlink::Join::Waiting:
        break;
    }
  }

  // A host found on the LAN: picked with Up / Down, called with Z.
  if (m->Cursor == 1 && m->NetMenuLevel == 1 && m->NetPlay == 0 && lan::EntryKeys(keys, test_::bef)) return;

  if (Pressed(keys, key::Z)) {
    if (m->NetMenuLevel == 0) {
      m->NetMenuLevel = 1;
      if (m->Cursor == 0) {
        subs::PlaySound(kSelect);
        netlink::Host();
        m->PlayerSide = 0;
        m->NetPlay = 1;
      }
    } else if (m->NetMenuLevel == 1 && m->Cursor == 1) {
      subs::PlaySound(kSelect);
      m->NetMenuLevel = 2;
      subs::PlaySound(kSelect);
      netlink::Call(m->IpParts[0] + "." + m->IpParts[1] + "." + m->IpParts[2] + "." + m->IpParts[3]);
      m->NetPlay = 1;
      m->PlayerSide = 1;
    }
  }

  if (Pressed(keys, key::X)) {
    if (m->NetMenuLevel == 0) {
      test_::LeaveNetPlay();
      test_::EnterMode(world::GAME_TITLE);
      m->Cursor = 0;
      return;
    }
    // Back one level: a host stops waiting, a client's call is abandoned.
    test_::LeaveNetPlay();
    m->NetMenuLevel--;
  }

  if (m->NetMenuLevel == 0) {
    if (Pressed(keys, key::Left) && m->Cursor == 1) {
      m->Cursor = 0;
      subs::PlaySound(kMove);
    }
    if (Pressed(keys, key::Right) && m->Cursor == 0) {
      m->Cursor = 1;
      subs::PlaySound(kMove);
    }
  } else {
    AddressKeys(keys);
  }
}

void Draw(float) {
  Mother* m = Actor::M;
  Picture("title.bmp", 0, -104, 1, 1);
  Picture("menu_host.bmp", -128, 80, 1, MenuAlpha(m->Cursor == 0));
  Picture("menu_client.bmp", 128, 80, 1, MenuAlpha(m->Cursor == 1));
  if (m->NetMenuLevel == 1 && m->Cursor == 0) {
    Text("Waiting...", -72, 130, White, 0.5f, 1);
    // What the other player types: this machine's addresses and the port.
    const auto& addresses = netplay::HostAddresses();
    for (size_t i = 0; i < addresses.size() && i < 3; i++)
      Text(addresses[i] + " : " + std::to_string(Udp::port), -150, 166 + 24.0f * static_cast<float>(i), White,
           0.6f, 0.6f);
  }
  if (m->Cursor == 1 && m->NetMenuLevel >= 1) {
    for (int i = 0; i < 4; i++) {
      float x = 64.0f * static_cast<float>(i);
      float alpha = m->IpField == i ? 1.0f : 0.4f;
      Picture(i < 3 ? "ip1.bmp" : "ip2.bmp", x, 146, 1, alpha);
      Text(m->IpParts[i], x - 28, 136, {1, 1, 1, alpha}, 0.6f, 0.7f);
    }
    Text("IP ADDRESS", -210, 133, White, 0.6f, 0.8f);
  }
  if (m->Cursor == 1 && m->NetMenuLevel == 1) {
    // The hosts found on the LAN, the picked one bright.
    const auto& hosts = lan::Hosts();
    if (lan::NoQuerySent())
      Text("Cannot look for games: no network to send on", -232, 190, {1, 1, 1, 0.6f}, 0.6f, 0.6f);
    else if (hosts.empty())
      Text("No games found on this network", -232, 190, {1, 1, 1, 0.6f}, 0.6f, 0.6f);
    for (size_t i = 0; i < hosts.size(); i++) {
      float alpha = lan::Picked() == static_cast<int>(i) ? 1.0f : 0.45f;
      std::string line = hosts[i].Name + "  " + net::AddressText(hosts[i].Address) + " : " + std::to_string(hosts[i].Port);
      Text(line, -232, 180 + 20.0f * static_cast<float>(i), {1, 1, 1, alpha}, 0.6f, 0.6f);
    }
  }
  if (m->Cursor == 1 && m->NetMenuLevel == 2) Text("Connecting...", -96, 180, White, 0.6f, 0.8f);
  // Why the last call failed, over the address entry for a moment.
  const std::string& notice = netwatch::CurrentNotice();
  if (!notice.empty()) Text(notice, -7.7f * static_cast<float>(notice.size()), 100, White, 0.6f, 0.8f);
}

const char* Hint(float) {
  const Mother* m = Actor::M;
  if (m->NetMenuLevel == 0) return "Left/Right host or client  Z choose  X back";
  if (m->Cursor == 0) return "Waiting for the other player  X stop";
  if (m->NetMenuLevel == 1)
    return lan::Hosts().empty() ? "Left/Right part  0-9 type  Z call  X back"
                                : "Up/Down game  Left/Right part  0-9  Z call  X back";
  return "Calling the host  X stop";
}

}  // namespace

}  // namespace network_menu

// The camera stays where the title left it.
const screens::Screen screens::kNetwork = {world::GAME_NET, network_menu::Keys, network_menu::Draw,
                                           network_menu::Hint, screens::kHintFoot, nullptr};
