// The game shell's key handler: the title, network and selection menus, the
// selection turntable's turns, the match's escape, pause and network
// end-of-match choice, and the ending's skip. Keys act in the frame they go
// down unless a menu says they act while held. On every screen but a match,
// Return, keypad Enter and the pad's Start act as Z; F1 shows the keys panel.
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/difficulty.h"
#include "battle/item.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "battle/unit.h"
#include "core/actor.h"
#include "core/effects.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/ending.h"
#include "fx/fire.h"
#include "render/subs.h"
#include "shell/screens/attract.h"
#include "shell/app/flow.h"
#include "shell/screens/hints.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/pause.h"
#include "shell/netgame/lan.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/screens/select.h"
#include "shell/twoplayer/select2.h"
#include "shell/screens/give_up.h"
#include "shell/screens/match_end.h"
#include "shell/settings/options.h"
#include "shell/screens/screen_keys.h"
#include "shell/screens/screens.h"
#include "shell/screens/title_menu.h"
#include "shell/test_.h"
#include "core/world.h"
#include "arena/map.h"
#include "stage/stage.h"
#include "platform/keys.h"

namespace test_ {

namespace {
// The keyboard as the vehicles read it this frame: the state record says
// what the local vehicle does, whether or not the keys panel shows.
const uint8_t* gVehicleKeys = nullptr;
}  // namespace

namespace {

namespace key = platform::key;

const char kMove[] = "move.wav";
const char kSelect[] = "sel.wav";

bool Pressed(const uint8_t* keys, int key) { return Pushed(keys, bef, key); }

}  // namespace

void TitleKeys(const uint8_t* keys) {
  Mother* m = Actor::M;
  if (Pressed(keys, key::Z)) {
    subs::PlaySound(kSelect);
    if (m->TitleCursor >= 0 && static_cast<size_t>(m->TitleCursor) < title_menu::Count())
      title_menu::Entries()[m->TitleCursor].Choose();
  }
  if (Pressed(keys, key::Escape)) m->bQuit = true;
  if (Pressed(keys, key::O)) {
    subs::PlaySound(kSelect);
    options_screen::Open();
    return;
  }
  if (Pressed(keys, key::Down)) {
    if (static_cast<size_t>(m->TitleCursor) + 1 < title_menu::Count()) m->TitleCursor++;
    subs::PlaySound(kMove);
  }
  if (Pressed(keys, key::Up)) {
    if (m->TitleCursor > 0) m->TitleCursor--;
    subs::PlaySound(kMove);
  }
}

// Leaving network play from a menu: whatever the menu started (a host
// waiting for a caller, a call under way, a connection) is dropped, so the
// title's start is single play again.
static void LeaveNetPlay() {
  Mother* m = Actor::M;
  if (m->NetPlay) netlink::Leave();
  m->NetPlay = 0;
  m->PlayerSide = 0;
  m->bLocalReady = m->bRemoteReady = 0;
}

static void AddressKeys(const uint8_t* keys) {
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

void NetKeys(const uint8_t* keys) {
  Mother* m = Actor::M;
  bool client = m->PlayerSide == 1;

  if (m->NetPlay == 1) {
    switch (netlink::Poll()) {
      case netlink::Join::Connected:
        test_::EnterMode(world::GAME_SELECT);
        m->Cursor = 0;
        SelectStart();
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
  if (m->Cursor == 1 && m->NetMenuLevel == 1 && m->NetPlay == 0 && lan::EntryKeys(keys, bef)) return;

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
      LeaveNetPlay();
      test_::EnterMode(world::GAME_TITLE);
      m->Cursor = 0;
      return;
    }
    // Back one level: a host stops waiting, a client's call is abandoned.
    LeaveNetPlay();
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

static void LeaveSelection() {
  Mother* m = Actor::M;
  KillAll<selector>();
  LeaveNetPlay();
  m->StopMusic();  // the title is quiet, as on a fresh start
  test_::EnterMode(world::GAME_TITLE);
  m->Cursor = 0;
}

// One turn of the turntable moves every vehicle one slot in half a second;
// the vehicle that ends in front is the chosen one.
static void Turn(float dt) {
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

void SelectKeys(const uint8_t* keys, float dt) {
  Mother* m = Actor::M;
  if (m->NetPlay == 1 && m->bRemoteReady == 1 && m->bLocalReady == 1) {
    // Set first: a stage that cannot be built sends the game back to the title.
    test_::EnterMode(world::GAME_PLAY);
    GameStart();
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
        GameStart();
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

// Both players want another match: back to the selection screen over the
// same connection.
static void Rematch() {
  test_::EnterMode(world::GAME_SELECT);
  ClearFor(Transition::Rematch);
  SelectStart();
}

static void EndOfMatchKeys(const uint8_t* keys) {
  Mother* m = Actor::M;
  if (m->LocalAnswer != 0 && m->RemoteAnswer != 0) {
    if (m->LocalAnswer == 1 && m->RemoteAnswer == 1)
      Rematch();
    else
      Reset();
    return;
  }
  if (m->LocalAnswer == 0) {
    if (Pressed(keys, key::Z)) {
      netlink::SendAnswer(true);
      m->LocalAnswer = 1;
      subs::PlaySound(kSelect);
    } else if (Pressed(keys, key::X)) {
      // Finishing ends the game whatever the other side answers: no need to wait for it.
      netlink::SendAnswer(false);
      m->LocalAnswer = -1;
      subs::PlaySound(kSelect);
      Reset();
      return;
    }
  }
  int answer = netlink::ReceiveAnswer();
  if (answer != 0) m->RemoteAnswer = answer;
}

void PlayKeys(const uint8_t* keys) {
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
    Reset();
    return;
  }
  if (m->NetPlay == 1) {
    if (m->OutcomeTime > 3.5f)
      EndOfMatchKeys(keys);
    else
      netlink::Exchange(gVehicleKeys);
  }
}

void EndKeys(const uint8_t* keys) {
  auto ender = Iterate<Ender>();
  if (!ender) {
    Reset();
    return;
  }
  if (!keys[key::Z] && !keys[key::Escape]) return;
  // Only once the title has risen into place.
  auto title = Iterate<EndString>();
  if (!title || title->Velocity.Y != 0) return;
  ender->Finish();
  subs::PlaySound(kSelect);
  Reset();
}

bool Pushed(const uint8_t* keys, const uint8_t* previous, int key) {
  return keys[key] != 0 && previous[key] == 0;
}

void KeyControl(const uint8_t* raw, float dt) {
  gVehicleKeys = raw;
  if (Pressed(raw, key::F12)) Actor::M->SShot();  // a screenshot, in every mode
  if (attract::Keys(raw, dt)) {
    std::memcpy(bef, raw, platform::kKeyCount);
    return;
  }
  // The keys as the screens read them: off a match, the other ways to say Z.
  static uint8_t keys[platform::kKeyCount];
  std::memcpy(keys, raw, platform::kKeyCount);
  if (Actor::M->Mode != world::GAME_PLAY && (keys[key::Return] || keys[key::PadEnter] || keys[key::Pause])) keys[key::Z] = 1;
  // The keys panel takes the keys while it shows; any key closes it.
  static const uint8_t kNone[platform::kKeyCount] = {};
  const uint8_t* acting = keys;
  if (hints::PanelShown()) {
    for (int k = 0; k < platform::kKeyCount; k++)
      if (k != key::F12 && Pressed(keys, k)) hints::ShowPanel(false);
    acting = kNone;
  } else if (Pressed(keys, key::F1)) {
    hints::ShowPanel(true);
    acting = kNone;
  }
  lan::Frame(dt);
  if (netwatch::Frame(acting, bef, dt)) {
    std::memcpy(bef, keys, platform::kKeyCount);
    return;
  }
  if (const screens::Screen* screen = screens::Of(Actor::M->Mode)) screen->Keys(acting, dt);
  play_pause::Update();
  std::memcpy(bef, keys, platform::kKeyCount);
}

}  // namespace test_
