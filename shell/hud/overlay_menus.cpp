// The overlay of the screens around a match: the title menu, the network
// menu with the address entry, the vehicle data of the selection screen (and
// single play's difficulty) and the credits of the ending.
#include <algorithm>
#include <cmath>

#include "battle/markers.h"
#include "battle/difficulty.h"
#include "battle/unit.h"
#include "battle/unit_table.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/ending.h"
#include "net/Udp.h"
#include "net/address.h"
#include "shell/netgame/lan.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netplay.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/title_menu.h"
#include "render/subs.h"
#include "shell/test_.h"
#include "core/world.h"

namespace overlay {

namespace {

// Chosen items stand out; the others are dimmed.
float MenuAlpha(bool chosen) { return chosen ? 0.99f : 0.33f; }

}  // namespace

void Title() {
  int cursor = Actor::M->TitleCursor;
  Picture("title.bmp", 0, -104, 1, 1);
  for (size_t i = 0; i < title_menu::Count(); i++) {
    const title_menu::Entry& e = title_menu::Entries()[i];
    float alpha = MenuAlpha(cursor == static_cast<int>(i));
    if (e.Picture)
      Picture(e.Picture, e.X, e.Y, 1, alpha);
    else
      Text(e.Words, e.X, e.Y, {1, 1, 1, alpha}, 0.7f, 0.9f);
  }
}

void Network() {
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

void Selection() {
  Mother* m = Actor::M;
  Picture("menu_vehsel.bmp", 0, -208, 1, 1);
  if (m->NetPlay == 1) {
    if (netwatch::ConnectionFailedShown())
      ConnectionFailed();
    else if (m->bLocalReady == 1 && m->bRemoteReady == 0)
      Text("Waiting for the other player...", -208, 150, White, 0.6f, 0.7f);
  }
  if (m->Cursor != 0) return;  // the turntable is turning
  if (m->SelectedVehicle < 0 || static_cast<size_t>(m->SelectedVehicle) >= unit::UData.size()) return;
  const UnitData& row = unit::UData[static_cast<size_t>(m->SelectedVehicle)];
  // Dark panels behind the name and the data, off the backdrop's light strips.
  subs::DrawPanel(0, -170, 240, 34, {0, 0, 0, 0.6f});
  // The panel reaches one row lower in single play, for the difficulty.
  bool single = !m->NetPlay;
  subs::DrawPanel(40, single ? -58 : -70, 420, single ? 172 : 148, {0, 0, 0, 0.6f});
  Text(row.Name, -40, -180, {0.55f, 0.7f, 1, 1}, 0.6f, 0.8f);
  Text("Trap Weapon", -128, -22, White, 0.6f, 0.7f);
  Text(row.TrapWeapon, 64, -22, White, 0.6f, 0.7f);
  const float fields[5] = {row.Acceleration, row.Weight, row.Braking, row.Handling, row.Strength};
  for (int i = 0; i < 5; i++) {
    float y = -36.0f - 24.0f * static_cast<float>(i);
    Text(test_::AviPrms[i], -128, y - 8, White, 0.6f, 0.7f);
    // A meter never runs past its picture, whatever the table holds.
    float fill = (fields[i] - UD_MIN[i]) / UD_AREA[i];
    float shown = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) * 128 : 0;
    Fill("sel_meterF.bmp", 128, y, shown, 32);
    Rest("sel_meterE.bmp", 128, y, shown);
  }
  // Single play's computer drivers fight at the chosen difficulty, under
  // the vehicle's data and clear of the turntable.
  if (single) {
    difficulty::Level level = difficulty::Current();
    Text("Difficulty", -128, 2, {1, 0.9f, 0.4f, 1}, 0.6f, 0.7f);
    Text(std::string(level > difficulty::Easy ? "< " : "  ") + difficulty::Name(level) +
             (level < difficulty::Hard ? " >" : ""),
         40, 2, {1, 0.9f, 0.4f, 1}, 0.6f, 0.7f);
  }
}

// The team behind the game, under "Present by".
constexpr const char* kCreditLine = "The Wobble Team";

void Ending() {
  // An unlock the disk refused stays on the ending screen with the reason.
  if (!markers::Pending().empty()) {
    subs::DrawPanel(0, 100, 632, 76, {0, 0, 0, 0.6f});
    Text("The unlock is not saved:", -300, 70, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
    Text(markers::Pending(), -300, 92, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
    Text("It is tried again at the title and when you quit.", -300, 114, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
  }
  auto title = Iterate<EndString>();
  if (!title || !(title->Age > 10.5f)) return;
  float a = std::min(title->Age - 10.5f, 1.0f);
  Text("Thank you for playing!", -240, -240, {1, 1, 1, a}, 0.7f, 1);
  Text("Present by", -120, -64, {1, 1, 1, a}, 0.7f, 1);
  Text(kCreditLine, -150, 0, {1, 1, 1, a}, 0.7f, 1);
}

}  // namespace overlay
