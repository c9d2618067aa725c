// The shared screen's halves and cameras, the players' vehicles and the
// carry-over between stages for two players on one machine.
#include "shell/twoplayer/split.h"

#include <GL/gl.h>

#include <algorithm>

#include "battle/chase_camera.h"
#include "battle/myunit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/gamepad.h"
#include "shell/common/globals.h"
#include "arena/map.h"
#include "stage/stage.h"

namespace split {

namespace {

struct Carry {
  float Life = 0;
  int Traps = 0;
};

struct State {
  Mode mode = Mode::Off;
  int drawing = 1;
  int rows[2] = {0, 0};
  std::string arena = kDuelArena;
  Vector heading{0, 1, 0};
  Vector eye, look;
  // The second view's camera is drawn between these (eye, look), as the
  // first view's is between the world manager's.
  Vector from[2], to[2];
  // Each half lays its overlay out on a layer of its own (the match's
  // choice), or on the 4:3 column as tall as the half (the turntables').
  bool ownLayer = false;
  // What each player carried into this stage, and what it takes to the next.
  Carry carried[2], next[2];
};

State g;
void (*gOnHalf)(int player) = nullptr;

// How far beside player 1 player 2 starts on a stage played together.
constexpr float kBeside = 110;
// Following the vehicles, each half's overlay is laid out on a layer of its own, as wide
// as the half and this many virtual units tall (two thirds of the whole
// screen's 480, so its words stay readable in a half as tall as 240 pixels).
constexpr float kHalfLayerHeight = 320;

}  // namespace

Mode Current() { return g.mode; }
bool On() { return g.mode != Mode::Off; }
bool IsVersus() { return g.mode == Mode::Versus; }

void Start(Mode mode) {
  Mother* m = Actor::M;
  int rows[2] = {g.rows[0], g.rows[1]};
  std::string arena = g.arena;
  g = State{};
  g.rows[0] = rows[0];
  g.rows[1] = rows[1];
  g.arena = arena;
  g.mode = mode;
  m->Views = mode == Mode::Off ? 1 : 2;
  m->OnView = mode == Mode::Off ? nullptr : SetView;
  platform::SetPadsShared(mode != Mode::Off);
}

void Stop() { Start(Mode::Off); }

int DrawingPlayer() { return On() ? g.drawing : 1; }

void OnHalf(void (*show)(int player)) { gOnHalf = show; }

void SetView(int view, int* width, int* height) {
  int w = *width, h = *height, half = h / 2;
  g.drawing = view == 0 ? 1 : 2;
  if (gOnHalf) gOnHalf(g.drawing);
  // GL counts rows from the bottom: the top half starts halfway up.
  if (view == 0)
    glViewport(0, h - half, w, half);
  else
    glViewport(0, 0, w, h - half);
  *height = view == 0 ? half : h - half;
  Actor::M->ViewLayerHeight = g.ownLayer ? kHalfLayerHeight : 0;
  if (view == 1) {
    float along = Actor::M->DrawAlong;
    mother::CamPos = g.from[0] + (g.to[0] - g.from[0]) * along;
    mother::CamLook = g.from[1] + (g.to[1] - g.from[1]) * along;
  }
}

std::shared_ptr<myunit> Vehicle(int player) {
  for (Actor* a : ClassList<myunit>())
    if (static_cast<myunit*>(a)->Player == player) return std::static_pointer_cast<myunit>(a->shared_from_this());
  return nullptr;
}

std::shared_ptr<myunit> Watched(int player) {
  if (auto own = Vehicle(player)) return own;
  return g.mode == Mode::Together ? Vehicle(player == 1 ? 2 : 1) : nullptr;
}

namespace {

// The second view's camera moves to (eye, look) in this world step: it is
// drawn between where it was and there, unless that is a cut.
void StepSecond() {
  g.from[0] = g.to[0];
  g.from[1] = g.to[1];
  g.to[0] = g.eye;
  g.to[1] = g.look;
  Vector cut = g.to[0] - g.from[0];
  if (vector::Dot(cut, cut) > Mother::kJump * Mother::kJump) {
    g.from[0] = g.to[0];
    g.from[1] = g.to[1];
  }
}

}  // namespace

// Both run once a world step, with the first view's camera.
void FollowSecond() {
  Mother* m = Actor::M;
  if (!On()) return;
  if (auto me = Watched(2); me && !m->bHeld) chase_camera::Follow(*me, g.heading, &g.eye, &g.look);
  g.ownLayer = true;
  StepSecond();
}

void SecondLooksFrom(const Vector& eye, const Vector& look) {
  if (!On()) return;
  g.eye = eye;
  g.look = look;
  g.ownLayer = false;
  StepSecond();
}

const std::string& Arena() { return g.arena; }
void SetArena(const std::string& name) { g.arena = name; }

int Row(int player) { return g.rows[player == 2 ? 1 : 0]; }
void SetRows(int row1, int row2) {
  g.rows[0] = row1;
  g.rows[1] = row2;
}

void StageBuilt(int row1, int row2) {
  const auto& s = test_::myStage;
  // The new stage's vehicle: the old stage's is still in the list, on its way out.
  auto first = IterateLive<myunit>();
  if (!s || !first) return;
  first->Player = 1;
  if (first->VehicleType != row1) {  // the stage built it as the chosen vehicle already
    first->ChangeVehicle(row1);
    first->VehicleType = row1;
  }
  auto second = Spawn<myunit>(nullptr);
  second->Player = 2;
  second->ChangeVehicle(row2);
  second->VehicleType = row2;
  if (g.mode == Mode::Versus) {
    first->Team = 0;
    second->Team = 1;
    // Face to face across the arena.
    second->Location = s->EnemyStart[0];
    Vector across = second->Location - first->Location;
    across.Y = 0;
    first->Rotation = across.toRot();
    second->Rotation = (across * -1).toRot();
  } else {
    // Beside player 1, on its right or else its left, facing the same way.
    Vector side = (first->Rotation + Rotator{0, 16384, 0}).toVect();
    side.Y = 0;
    auto ground = Iterate<map>();
    Vector at = first->Location + side * kBeside;
    if (ground && !ground->OnGround(at.X, at.Z, 40)) at = first->Location - side * kBeside;
    second->Location = at;
    second->Rotation = first->Rotation;
    second->Team = 0;
  }
  g.heading = {0, 1, 0};
}

void KeepCarry() {
  for (int p = 1; p <= 2; p++) {
    Carry& next = g.next[p - 1];
    if (auto u = Vehicle(p)) {
      next.Life = u->Life;
      next.Traps = u->TrapNum + 3;
    } else {
      next = g.carried[p - 1];
    }
  }
}

void GiveCarry() {
  for (int p = 1; p <= 2; p++) {
    g.carried[p - 1] = g.next[p - 1];
    if (auto u = Vehicle(p)) {
      u->Life += g.carried[p - 1].Life;
      u->TrapNum += g.carried[p - 1].Traps;
    }
  }
}

void GiveCarryAgain() {
  for (int p = 1; p <= 2; p++)
    if (auto u = Vehicle(p)) {
      u->Life += g.carried[p - 1].Life;
      u->TrapNum += g.carried[p - 1].Traps;
    }
}

float BestCarriedLife() { return std::max(g.next[0].Life, g.next[1].Life); }

}  // namespace split
