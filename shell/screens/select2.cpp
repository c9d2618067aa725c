// The two players' turntables, the mode and the Versus arena.
#include "shell/screens/select2.h"

#include <memory>
#include <vector>

#include "battle/controls.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/screens.h"
#include "shell/screens/flow.h"
#include "shell/screens/hints.h"
#include "shell/screens/select.h"
#include "shell/twoplayer/split.h"
#include "shell/twoplayer/versus.h"
#include "shell/common/globals.h"
#include "core/world.h"
#include "arena/map.h"
#include "stage/stage.h"
#include "platform/keys.h"

namespace select2 {

namespace {

namespace key = platform::key;

using screens::kMove;
using screens::kSelect;

// One player's turntable. A turn runs while cursor is not 0; row is the vehicle that last came to
// rest in front, and ready locks it until the player takes it back.
struct Table {
  std::vector<std::shared_ptr<selector>> set;
  int cursor = 0;  // the turn under way: 1, -1, or 0 at rest
  float turnTime = 0;
  int row = 0;
  bool ready = false;
};

// The file goes to split::SetArena, the title is what Draw shows.
struct Arena {
  std::string file, title;
};

struct State {
  Table tables[2];
  bool choosingArena = false;
  std::vector<Arena> arenas;
  size_t arena = 0;
};

// Assigning a fresh State resets everything at once and lets go of the vehicles, so whatever is
// still needed must be read before that.
State g;

using test_::Pressed;

// The stages on offer for Versus, the duel arena first.
std::vector<Arena> Arenas() {
  std::vector<Arena> out;
  // The duel arena goes in first and the loop skips its name, so it isn't listed twice.
  std::vector<std::string> files = {split::kDuelArena};
  for (int i = 1; i <= 9; i++) {
    std::string name = "stage0" + std::to_string(i) + ".stg";
    if (name != split::kDuelArena) files.push_back(name);
  }
  for (const std::string& f : files) {
    // Each stage is loaded into a throwaway object for its title; one that fails to load is left
    // out, so the list can end up empty.
    stage probe;
    if (probe.LoadStage(f)) out.push_back({f, probe.Title});
  }
  return out;
}

// The turn of one table: every vehicle moves one slot in half a second; the
// vehicle that ends in front is the player's.
void Turn(Table& t, float dt) {
  float slotYaw = 65536.0f / static_cast<float>(UnitNums);
  int slots = static_cast<int>(UnitNums);
  t.turnTime += dt;
  // The factor 2 covers one slot in half a second; 65536 is a full circle, so with four vehicles a
  // slot is 16384.
  for (auto& s : t.set) s->TurnRotation.Yaw += static_cast<float>(t.cursor) * slotYaw * dt * 2;
  if (t.turnTime < 0.5f) return;
  // Frames rarely end on exactly half a second: two of 0.3 s turn 1.2 slots. The yaw is therefore
  // set again from the whole slot number, and no error builds up.
  for (auto& s : t.set) {
    // Adding slots before the second remainder keeps the result from going negative: with four
    // slots, slot 0 turned by -1 gives -1, then 3.
    s->Slot = ((s->Slot + t.cursor) % slots + slots) % slots;
    s->TurnRotation.Yaw = static_cast<float>(s->Slot) * slotYaw;
    if (s->Slot == 0) t.row = s->VehicleRow;
  }
  t.cursor = 0;
  t.turnTime = 0;
}

void Leave() {
  Mother* m = Actor::M;
  KillAll<selector>();
  g = State{};
  split::Stop();
  m->StopMusic();
  test_::EnterMode(world::GAME_TITLE);
  m->Cursor = 0;
}

void Begin() {
  // The rows and the arena are handed to split before g is wiped below.
  split::SetRows(g.tables[0].row, g.tables[1].row);
  if (split::IsVersus() && !g.arenas.empty()) split::SetArena(g.arenas[g.arena].file);
  g = State{};
  versus::Clear();
  // The mode is set before GameStart, which can send the game back to the title when a stage can't
  // be built; set afterwards, it would undo that.
  test_::EnterMode(world::GAME_PLAY);
  test_::GameStart();
}

void TableKeys(Table& t, const controls::KeySet& k, const uint8_t* keys, float dt) {
  if (t.cursor == 0 && !t.ready) {
    if (Pressed(keys, k.Left)) {
      t.cursor = 1;
      subs::PlaySound(kMove);
    } else if (Pressed(keys, k.Right)) {
      t.cursor = -1;
      subs::PlaySound(kMove);
    }
  }
  // A turn begun just above already moves in this frame. Fire and Trap are ignored until it ends,
  // so a player can only confirm a vehicle at rest.
  if (t.cursor != 0) {
    Turn(t, dt);
    return;
  }
  if (Pressed(keys, k.Fire) && !t.ready) {
    t.ready = true;
    subs::PlaySound(kSelect);
  } else if (Pressed(keys, k.Trap) && t.ready) {
    t.ready = false;
    g.choosingArena = false;
    subs::PlaySound(kMove);
  }
}

}  // namespace

void Start() {
  Mother* m = Actor::M;
  g = State{};
  g.arenas = Arenas();
  split::Start(split::Mode::Together);
  // Both tables stand in the same place in the world, so ShowFor hides the other player's vehicles
  // as each half is set up.
  split::OnHalf(ShowFor);
  for (Table& t : g.tables) {
    for (unsigned i = 0; i < UnitNums; i++) {
      auto s = Spawn<selector>(nullptr);
      // Vehicle i starts in slot i, which puts row 0 in front and agrees with the fresh Table's
      // row.
      s->TurnRotation.Yaw = static_cast<float>(i) * 65536.0f / static_cast<float>(UnitNums);
      s->Slot = static_cast<int>(i);
      s->VehicleRow = static_cast<int>(i);
      if (i < unit::UData.size()) s->Mesh(unit::UData[i].MeshName);
      s->Place();
      t.set.push_back(s);
    }
  }
  m->PlayMusic(test_::kSelectMusic);
  if (m->LevelActor) m->LevelActor->Mesh("selback.msh");
  test_::EnterMode(world::GAME_SELECT2);
}

void Keys(const uint8_t* keys, float dt) {
  if (Pressed(keys, key::Escape)) {
    subs::PlaySound(kMove);
    Leave();
    return;
  }
  // Taken before the keys are handled and compared with nowReady below, so the screen moves on
  // only in the frame where the second player confirms.
  bool bothReady = g.tables[0].ready && g.tables[1].ready;
  if (g.choosingArena) {
    const controls::KeySet &k1 = controls::KeysOf(1), &k2 = controls::KeysOf(2);
    size_t n = g.arenas.size();
    if (n > 0 && (Pressed(keys, k1.Right) || Pressed(keys, k2.Right))) {
      g.arena = (g.arena + 1) % n;
      subs::PlaySound(kMove);
    } else if (n > 0 && (Pressed(keys, k1.Left) || Pressed(keys, k2.Left))) {
      // Adding n - 1 steps back without taking an unsigned index below zero: with three arenas, 0
      // becomes 2.
      g.arena = (g.arena + n - 1) % n;
      subs::PlaySound(kMove);
    }
    if (Pressed(keys, k1.Fire) || Pressed(keys, k2.Fire)) {
      subs::PlaySound(kSelect);
      Begin();
      return;
    }
    if (Pressed(keys, k1.Trap) || Pressed(keys, k2.Trap)) {
      g.choosingArena = false;
      // Both confirmations are taken back, otherwise neither table could turn; the vehicles in
      // front stay as they were.
      g.tables[0].ready = g.tables[1].ready = false;
      subs::PlaySound(kMove);
    }
    return;
  }
  const controls::KeySet &k1 = controls::KeysOf(1), &k2 = controls::KeysOf(2);
  // The mode can change only while nobody has confirmed. With two modes, Forward and Back both
  // simply swap them.
  if (!g.tables[0].ready && !g.tables[1].ready &&
      (Pressed(keys, k1.Forward) || Pressed(keys, k1.Back) || Pressed(keys, k2.Forward) || Pressed(keys, k2.Back))) {
    // The mode both will play; the turntables stay as they are.
    split::Start(split::IsVersus() ? split::Mode::Together : split::Mode::Versus);
    subs::PlaySound(kMove);
  }
  for (int p = 0; p < 2; p++) TableKeys(g.tables[p], controls::KeysOf(p + 1), keys, dt);
  bool nowReady = g.tables[0].ready && g.tables[1].ready;
  if (!nowReady || bothReady) return;
  // Without a loaded arena there is nothing to choose, so Versus starts at once and SetArena isn't
  // called.
  if (split::IsVersus() && !g.arenas.empty()) {
    g.choosingArena = true;
    return;
  }
  Begin();
}

void ShowFor(int player) {
  // Players count from 1 and tables from 0, hence p + 1.
  for (int p = 0; p < 2; p++)
    for (auto& s : g.tables[p].set) s->bHidden = p + 1 != player;
}

bool ChoosingArena() { return g.choosingArena; }

void Draw() {
  using overlay::Text;
  int player = split::DrawingPlayer();
  const Table& t = g.tables[player - 1];
  overlay::Picture("menu_vehsel.bmp", 0, -208, 1, 1);
  Text(player == 1 ? "PLAYER 1" : "PLAYER 2", -300, -180, {1, 0.85f, 0.3f, 1}, 0.6f, 0.8f);
  Text(split::IsVersus() ? "VERSUS" : "TOGETHER", 150, -180, {0.55f, 0.7f, 1, 1}, 0.6f, 0.8f);
  // The name is left out during a turn, because row still holds the previous vehicle until the
  // turn ends.
  if (t.cursor == 0 && t.row >= 0 && static_cast<size_t>(t.row) < unit::UData.size()) {
    const UnitData& row = unit::UData[static_cast<size_t>(t.row)];
    subs::DrawPanel(0, -130, 300, 34, {0, 0, 0, 0.6f});
    Text(row.Name, -60, -140, overlay::White, 0.6f, 0.8f);
    Text(row.TrapWeapon, -60, -110, overlay::White, 0.6f, 0.6f);
  }
  if (g.choosingArena && !g.arenas.empty()) {
    subs::DrawPanel(0, 110, 560, 44, {0, 0, 0, 0.7f});
    Text("< " + g.arenas[g.arena].title + " >", -200, 98, overlay::White, 0.6f, 0.8f);
    return;
  }
  if (t.ready) {
    // 2 - player is the other table's index: 1 for player 1, 0 for player 2.
    bool other = g.tables[2 - player].ready;
    Text(other ? "READY" : "READY - waiting", -120, 100, {0.5f, 1, 0.5f, 1}, 0.6f, 0.8f);
  }
}

}  // namespace select2

// The turntable's camera, in each half.
const screens::Screen screens::kSelect2 = {
    world::GAME_SELECT2, select2::Keys, [](float) { select2::Draw(); },
    [](float) { return (select2::ChoosingArena() ? hints::Texts().arena : hints::Texts().select2).c_str(); },
    screens::kHintFoot, selection::TurntableCamera};
