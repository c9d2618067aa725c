// The game flow between modes: the selection screen, the start of a match,
// the step from a cleared stage to the next one (or to the ending, which
// unlocks the extra vehicles) with the player's life and traps carried
// over, and the return to the title.
#include <cstdio>
#include <new>
#include <string>

#include "battle/item.h"
#include "battle/markers.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "battle/unit.h"
#include "core/actor.h"
#include "core/effects.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/ending.h"
#include "shell/screens/flow.h"
#include "shell/screens/pause.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/screens/select.h"
#include "shell/twoplayer/split.h"
#include "shell/screens/give_up.h"
#include "shell/common/globals.h"
#include "core/world.h"
#include "arena/map.h"
#include "stage/stage.h"

namespace test_ {

namespace {

// What single play's vehicle carried into the stage in hand: a retry of
// the stage starts it with the same again.
struct Carried {
  float Life = 0;
  int Traps = 0;
};
Carried gCarried;

// The player's vehicle: the first one in the list that is not on its way out.
std::shared_ptr<myunit> Player() { return IterateLive<myunit>(); }

// A stage that cannot be built must not leave an empty arena behind (it
// would count as won at once): say which file it was and go back to the title.
void StageMissing(const std::string& name) {
  std::fprintf(stderr, "wobble-racer: cannot load the stage \"%s\"; back to the title\n", name.c_str());
  std::fflush(stderr);
  Reset();
}

// Builds the loaded stage's arena; false when memory runs out on the way,
// which goes back to the title rather than ending the game.
bool BuildArena(const std::string& name, void (stage::*build)()) {
  try {
    (myStage.get()->*build)();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "wobble-racer: out of memory building the stage \"%s\"\n", name.c_str());
    return false;
  }
  return true;
}

}  // namespace

// The end of the current pause of the world, in platform milliseconds.
static bool gPaused = false;
static uint32_t gPauseEnd = 0;

void Pause(uint32_t ms) {
  uint32_t end = platform::Get().GetTicks() + ms;
  if (!gPaused || static_cast<int32_t>(end - gPauseEnd) > 0) gPauseEnd = end;
  gPaused = true;
}

bool Paused() {
  if (gPaused && static_cast<int32_t>(platform::Get().GetTicks() - gPauseEnd) >= 0) gPaused = false;
  return gPaused;
}

void ClearPause() { gPaused = false; }

void EnterMode(int mode) { Actor::M->Mode = mode; }

void ClearFor(Transition t) {
  Mother* m = Actor::M;
  static_cast<MatchState&>(*m) = MatchState{};
  switch (t) {
    case Transition::NextStage:
      static_cast<NetSession&>(*m) = NetSession{};
      break;
    case Transition::ToTitle:
      static_cast<NetSession&>(*m) = NetSession{};
      static_cast<SelectionState&>(*m) = SelectionState{};
      m->TitleCursor = m->Cursor = 0;
      KillEach<unit, shot, item, trap>();
      break;
    case Transition::Rematch:
      static_cast<SelectionState&>(*m) = SelectionState{};
      KillEach<unit, shot, trap, item, effects, map>();
      break;
  }
}

void LeaveNetPlay() {
  Mother* m = Actor::M;
  if (m->NetPlay) netlink::Leave();
  m->NetPlay = 0;
  m->PlayerSide = 0;
  m->bLocalReady = m->bRemoteReady = 0;
}

void SelectStart() {
  Mother* m = Actor::M;
  std::vector<std::shared_ptr<selector>> spawned;
  for (unsigned i = 0; i < UnitNums; i++) spawned.push_back(Spawn<selector>(nullptr));
  m->PlayMusic(kSelectMusic);
  m->SelectedVehicle = 0;  // the vehicle in front, whatever was chosen last time
  for (size_t i = 0; i < spawned.size(); i++) {
    selector* s = spawned[i].get();
    s->TurnRotation.Yaw = static_cast<float>(i) * 65536.0f / static_cast<float>(UnitNums);
    s->Slot = static_cast<int>(i);
    s->VehicleRow = static_cast<int>(i);
    if (i < unit::UData.size()) s->Mesh(unit::UData[i].MeshName);
    s->Place();  // already in place for the first frame's drawing
  }
  if (m->LevelActor) m->LevelActor->Mesh("selback.msh");
}

void GameStart() {
  Mother* m = Actor::M;
  KillAll<selector>();
  bool single = m->NetPlay == 0;
  bool versus = split::IsVersus();
  if (split::On()) m->SelectedVehicle = split::Row(1);
  const std::string& name = versus ? split::Arena() : single ? FirstStage : kNetStage;
  if (!myStage || !myStage->LoadStage(name)) {
    StageMissing(name);
    return;
  }
  m->PlayMusic(single && !versus ? kSingleMusic : kLateMusic);
  bool built;
  if (versus) {
    // One against the other: no computer drivers on the arena.
    uint8_t drivers = myStage->EnemyNum;
    myStage->EnemyNum = 0;
    built = BuildArena(name, &stage::ChangeStage);
    myStage->EnemyNum = drivers;
  } else {
    built = BuildArena(name, single ? &stage::ChangeStage : &stage::ChangeStageNet);
  }
  if (!built) {
    StageMissing(name);
    return;
  }
  if (split::On()) split::StageBuilt(split::Row(1), split::Row(2));
  gCarried = {};
  V = {0, 1, 0};
}

void RetryStage() {
  Mother* m = Actor::M;
  ClearFor(Transition::NextStage);
  Pause(100);
  std::string name = myStage->LoadedName;
  // The stage is the same one again, not one more.
  if (myStage->StageCount > 0) myStage->StageCount--;
  if (!myStage->LoadStage(name) || !BuildArena(name, &stage::ChangeStage)) {
    StageMissing(name);
    return;
  }
  if (split::On()) split::StageBuilt(split::Row(1), split::Row(2));
  m->StepStill();
  if (split::On()) {
    split::GiveCarryAgain();
  } else if (auto me = Player()) {
    me->Life += gCarried.Life;
    me->TrapNum = me->TrapNum + gCarried.Traps;
  }
  V = {0, 1, 0};
}

void EndStage() {
  Mother* m = Actor::M;
  ClearFor(Transition::NextStage);

  float lifeCarried = 0;
  int trapBonus = 3;
  if (split::On()) {
    split::KeepCarry();
    lifeCarried = split::BestCarriedLife();
  } else if (auto me = Player()) {
    lifeCarried = me->Life;
    trapBonus = me->TrapNum + 3;
  }

  Pause(100);

  if (myStage->NextStage == "FIN") {
    if (m->LevelActor) {
      m->LevelActor->Mesh("selback.msh");
      m->LevelActor->DrawScale = {8, 8, 8};
    }
    auto ender = Spawn<Ender>(nullptr);
    ender->bBonus = lifeCarried >= 200;
    markers::Unlock(ender->bBonus);
    split::Stop();  // the ending fills the whole screen
    test_::EnterMode(world::GAME_END);
    m->StopMusic();
  } else {
    std::string next = myStage->NextStage;
    if (!myStage->LoadStage(next) || !BuildArena(next, &stage::ChangeStage)) {
      StageMissing(next);
      return;
    }
    if (split::On()) split::StageBuilt(split::Row(1), split::Row(2));
  }
  if (myStage->StageCount == 3) m->PlayMusic(kLateMusic);

  gCarried = {lifeCarried, trapBonus};
  // A world step of no time now, inside the one that called us: the old
  // vehicles leave the list and the new player's vehicle takes its life
  // before the carry-over is added.
  m->StepStill();

  if (split::On()) {
    split::GiveCarry();
  } else if (auto me = Player()) {
    me->Life += lifeCarried;
    me->TrapNum = me->TrapNum + trapBonus;
  }
  V = {0, 1, 0};
}

void Reset() {
  Mother* m = Actor::M;
  // Leaving a network game closes the connection, so the other side sees
  // the loss at once instead of a frozen car.
  if (m->NetPlay) netlink::Leave();
  netwatch::Clear();
  ClearFor(Transition::ToTitle);
  give_up::Clear();
  play_pause::Clear();
  split::Stop();
  m->StopMusic();
  if (m->LevelActor) m->LevelActor->DrawScale = {1, 1, 1};
  test_::EnterMode(world::GAME_TITLE);
  if (myStage) myStage->StageCount = 0;
  m->bFog = false;
  m->FogColor = {0, 0, 0, 0};
  m->BackGround(m->FogColor);
  Pause(300);
  vector::Frand_Value = 10;
  markers::Retry();  // an unlock a full disk refused is written once there is room
}

}  // namespace test_
