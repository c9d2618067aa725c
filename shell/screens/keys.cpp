// The game shell's key handler: the screenshot key in every mode, the
// demonstration, the keys panel and the network watch first, then the keys
// of the screen in hand through the screen table. Keys act in the frame
// they go down unless a screen says they act while held. On every screen but
// a match, Return, keypad Enter and the pad's Start act as Z; F1 shows the
// keys panel.
#include <cstring>

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "shell/netgame/lan.h"
#include "shell/netgame/net_watch.h"
#include "shell/screens/attract.h"
#include "shell/screens/flow.h"
#include "shell/screens/keys_panel.h"
#include "shell/screens/pause.h"
#include "shell/screens/vehicle_keys.h"
#include "shell/screens/screens.h"
#include "shell/common/globals.h"

namespace test_ {

namespace {

namespace key = platform::key;

// The keyboard as the vehicles read it this frame.
const uint8_t* gVehicleKeys = nullptr;

}  // namespace

const uint8_t* VehicleKeys() { return gVehicleKeys; }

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
  const uint8_t* acting = keys_panel::Keys(keys, bef) ? kNone : keys;
  lan::Frame(dt);
  if (netwatch::Frame(acting, bef, dt)) {
    Reset();
    std::memcpy(bef, keys, platform::kKeyCount);
    return;
  }
  if (const screens::Screen* screen = screens::Current()) screen->Keys(acting, dt);
  play_pause::Update();
  std::memcpy(bef, keys, platform::kKeyCount);
}

}  // namespace test_
