// The selection screen: the turntable of vehicles (Left / Right turn it, Z
// takes the one in front), the vehicle's data and, in single play, the
// difficulty (Up / Down, saved at once); C sets the vehicles alight, Escape
// (or X for a host) goes back to the title. In network play Z sends the
// choice and the match starts once both sides have chosen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/difficulty.h"
#include "battle/unit.h"
#include "battle/unit_table.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "core/world.h"
#include "fx/fire.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/screens/flow.h"
#include "shell/hud/overlay_draw.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/screens/hints.h"
#include "shell/screens/screens.h"
#include "shell/screens/select.h"
#include "shell/settings/options.h"
#include "shell/common/globals.h"
#include "shell/twoplayer/split.h"

namespace selection {

namespace {

namespace key = platform::key;
using overlay::Fill;
using overlay::Picture;
using overlay::Rest;
using overlay::Text;
using overlay::White;

using screens::kMove;
using screens::kSelect;

using test_::Pressed;

void LeaveSelection() {
  Mother* m = Actor::M;
  KillAll<selector>();
  test_::LeaveNetPlay();
  m->StopMusic();  // the title is quiet, as on a fresh start
  test_::EnterMode(world::GAME_TITLE);
  m->Cursor = 0;
}

// One turn of the turntable moves every vehicle one slot in half a second;
// the vehicle that ends in front is the chosen one.
void Turn(float dt) {
  Mother* m = Actor::M;
  float slotYaw = 65536.0f / static_cast<float>(UnitNums);
  m->TurnTime += dt;
  std::vector<std::shared_ptr<selector>> all = IterateAll<selector>();
  for (auto& s : all) s->TurnRotation.Yaw += static_cast<float>(m->Cursor) * slotYaw * dt * 2;
  if (m->TurnTime < 0.5f) return;
  int slots = static_cast<int>(UnitNums);
  for (auto& s : all) {
    s->Slot = ((s->Slot + m->Cursor) % slots + slots) % slots;
    s->TurnRotation.Yaw = static_cast<float>(s->Slot) * slotYaw;
    if (s->Slot == 0) m->SelectedVehicle = s->VehicleRow;
  }
  m->Cursor = 0;
  m->TurnTime = 0;
}

// Single play's difficulty, one step up or down the list, saved at once.
void ChangeDifficulty(const uint8_t* keys) {
  int step = (Pressed(keys, key::Down) ? 1 : 0) - (Pressed(keys, key::Up) ? 1 : 0);
  int next = static_cast<int>(difficulty::Current()) + step;
  if (step == 0 || next < difficulty::Easy || next > difficulty::Hard) return;
  difficulty::Set(static_cast<difficulty::Level>(next));
  options::Set("Difficulty", difficulty::Name(difficulty::Current()));
  if (!options::Save(options::FileName()))
    std::fprintf(stderr, "wobble-racer: cannot save the difficulty in %s\n", options::FileName().c_str());
  subs::PlaySound(kMove);
}

void Keys(const uint8_t* keys, float dt) {
  Mother* m = Actor::M;
  if (m->NetPlay == 1 && m->bRemoteReady == 1 && m->bLocalReady == 1) {
    // Set first: a stage that cannot be built sends the game back to the title.
    test_::EnterMode(world::GAME_PLAY);
    test_::GameStart();
    return;
  }
  if (m->NetPlay == 1) {
    uint32_t row = 0;
    if (netlink::ReceiveChoice(&row)) {
      m->RemoteVehicle = static_cast<int>(row);
      m->bRemoteReady = 1;
    }
    // Both have chosen: the match starts next frame, and no further choice
    // goes out (the other side may already read records after ours).
    if (m->bRemoteReady == 1 && m->bLocalReady == 1) return;
  }
  if (Pressed(keys, key::Escape)) {
    LeaveSelection();
    return;
  }
  if (m->Cursor == 0) {
    if (Pressed(keys, key::Z)) {
      subs::PlaySound(kSelect);
      if (m->NetPlay == 0) {
        test_::EnterMode(world::GAME_PLAY);
        test_::GameStart();
      } else {
        m->bLocalReady = 1;
        netlink::SendChoice(static_cast<uint32_t>(m->SelectedVehicle));
      }
      return;
    }
    if (keys[key::C]) {
      for (auto& s : IterateAll<selector>()) Spawn<fireeffect>(s.get());
    }
    if (keys[key::X] && m->PlayerSide == 0) {
      LeaveSelection();
      return;
    }
    if (m->NetPlay == 0) ChangeDifficulty(keys);
    if (Pressed(keys, key::Left)) {
      m->Cursor = 1;
      subs::PlaySound(kMove);
      return;
    }
    if (Pressed(keys, key::Right)) {
      m->Cursor = -1;
      subs::PlaySound(kMove);
    }
  }
  if (m->Cursor != 0) Turn(dt);
}

// The line under the turntable while the last vehicles are still locked.
const char* LockedLine() {
  if (unit::UData.size() >= 5 && UnitNums < 5)
    return UnitNums < 4 ? "Clear every stage to unlock more vehicles"
                        : "Clear every stage with 200 life to unlock the last";
  return "";
}

void Data() {
  Mother* m = Actor::M;
  Picture("menu_vehsel.bmp", 0, -208, 1, 1);
  if (m->NetPlay == 1) {
    if (netwatch::ConnectionFailedShown())
      overlay::ConnectionFailed();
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

void Draw(float) {
  Data();
  if (Actor::M->Cursor == 0) {
    const char* locked = LockedLine();
    if (*locked) hints::DrawLine(locked, 190);
  }
}

const char* Hint(float) {
  const Mother* m = Actor::M;
  if (m->NetPlay && m->bLocalReady) return "Waiting for the other player  Esc back";
  if (m->NetPlay) return "Left/Right turn  Z start  C flames  Esc back";
  return "Left/Right turn  Up/Down difficulty  Z go  Esc back";
}

}  // namespace

void TurntableCamera() {
  const Vector eye{0, 40, 128}, look{0, 40, 0};
  mother::CamPos = eye;
  mother::CamLook = look;
  split::SecondLooksFrom(eye, look);
}

}  // namespace selection

const screens::Screen screens::kSelection = {world::GAME_SELECT, selection::Keys, selection::Draw, selection::Hint,
                                             screens::kHintFoot, selection::TurntableCamera};
