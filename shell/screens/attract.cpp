// The attract mode: the idle clock on the title menu, the start of a
// demonstration match and its end, by a key or by the match's outcome.
#include "shell/screens/attract.h"

#include <memory>
#include <string>

#include "battle/myunit.h"
#include "battle/unit_table.h"
#include "core/mother.h"
#include "core/registry.h"
#include "math/vector.h"
#include "shell/screens/flow.h"
#include "shell/screens/match.h"
#include "shell/screens/screens.h"
#include "shell/screens/select.h"
#include "shell/common/globals.h"
#include "core/world.h"
#include "stage/stage.h"
#include "platform/keys.h"

namespace attract {

namespace {

namespace key = platform::key;

const char* const kArenas[] = {"stage01.stg", "stage02.stg", "stage03.stg", "stage04.stg"};

struct State {
  // The world the state belongs to, by its stage actor: a new world starts afresh.
  std::weak_ptr<stage> world;
  bool onTitle = false;
  float idle = 0;
  bool running = false;
  float shown = 0;  // seconds the demonstration has run
  int titleCursor = 0;
};

State g;

bool AnyKey(const uint8_t* keys) {
  for (int k = 0; k < platform::kKeyCount; k++)
    if (keys[k] && k != key::F12) return true;  // the screenshot key leaves a demonstration running
  return false;
}

// Single play on a random arena with a random vehicle the turntable offers.
void Start() {
  Mother* m = Actor::M;
  const std::string name = kArenas[static_cast<int>(vector::frand() * 4) & 3];
  unsigned rows = UnitNums > 0 ? UnitNums : 1;
  int row = static_cast<int>(vector::frand() * static_cast<float>(rows));
  if (row >= static_cast<int>(rows)) row = static_cast<int>(rows) - 1;
  g.idle = 0;
  if (!test_::myStage->LoadStage(name)) return;  // no arena: the title stays
  g.titleCursor = m->TitleCursor;
  m->SelectedVehicle = row;
  test_::EnterMode(world::GAME_PLAY);
  m->PlayMusic(test_::kSingleMusic);
  KillAll<selector>();
  test_::myStage->ChangeStage();
  test_::V = {0, 1, 0};
  if (auto me = Iterate<myunit>()) me->bComputerDriven = true;
  g.running = true;
  g.shown = 0;
}

}  // namespace

bool Running() { return g.running; }

void Stop() {
  int cursor = g.titleCursor;
  g.running = false;
  g.onTitle = false;
  g.idle = 0;
  test_::Reset();
  Actor::M->TitleCursor = cursor;
}

bool Keys(const uint8_t* keys, float dt) {
  Mother* m = Actor::M;
  if (!test_::myStage) return false;
  if (g.world.lock() != test_::myStage) {
    g = State{};
    g.world = test_::myStage;
  }
  if (g.running) {
    if (m->Mode != world::GAME_PLAY) {
      // The flow has left the match by itself (a stage it could not build).
      g.running = false;
      m->TitleCursor = g.titleCursor;
    } else {
      g.shown += dt;
      // Escape at the very start was meant for the title: it quits.
      bool quit = keys[key::Escape] && g.shown <= kEscapeQuitsSeconds;
      if (AnyKey(keys) || g.shown > kLongestSeconds) Stop();
      if (quit) m->bQuit = true;
      return true;
    }
  }
  if (m->Mode != world::GAME_TITLE) {
    g.onTitle = false;
    return false;
  }
  if (!g.onTitle || AnyKey(keys)) {
    g.onTitle = true;
    g.idle = 0;
    return false;
  }
  g.idle += dt;
  if (g.idle < kIdleSeconds) return false;
  Start();
  return g.running;
}

}  // namespace attract

// A demonstration is a match on screen, with its own hint line.
const screens::Screen screens::kDemo = {
    world::GAME_PLAY, match::Keys, match::Draw, [](float) { return "DEMO  any key ends it"; }, -136, match::Camera};
