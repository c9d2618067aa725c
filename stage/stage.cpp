// The stage actor: loads and saves stage files and builds the loaded arena,
// replacing the map and every vehicle, trap, shot and item.
#include "stage/stage.h"

#include <cstdio>
#include <new>

#include "arena/map.h"
#include "battle/difficulty.h"
#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "platform/files.h"
#include "core/mother.h"
#include "core/registry.h"
#include "core/world.h"

namespace {

// The file as named, else the first "dir\name" of the stage folders.
bool FindStage(const std::string& name, std::string* path) {
  return files::Find(name, world::StageDir, path);
}

// Clears the previous arena and builds the new map and level; steps shared
// by single and network play.
void BuildArena(const stage& s) {
  // What a new arena replaces (effects in flight stay).
  KillEach<map, unit, trap, shot, item>();
  auto m = Spawn<map>(nullptr);
  m->InAreas = s.InAreas;
  m->OutAreas = s.OutAreas;
  if (Actor::M->LevelActor) {
    Actor::M->LevelActor->Mesh(s.LevelMesh);
    Actor::M->LevelActor->DrawScale = {s.Scale, s.Scale, s.Scale};
  }
  for (auto* list : {&m->InAreas, &m->OutAreas})
    for (Area& a : *list)
      for (float& f : a) f *= s.Scale;
}

// The world's fog and background take the stage's; one more stage built.
void FinishBuild(stage* s) {
  Mother* m = Actor::M;
  m->bFog = s->bFog;
  m->FogStart = s->FogStart;
  m->FogEnd = s->FogEnd;
  m->FogColor = {s->BackColor[0], s->BackColor[1], s->BackColor[2], 1};
  m->BackGround(m->FogColor);
  s->StageCount++;
}

}  // namespace

void stage::DP() {
  Actor::DP();
  bHidden = true;
  BackColor[0] = BackColor[1] = BackColor[2] = 0;
}

bool stage::LoadStage(const std::string& name) {
  std::string path, bytes;
  StageFile f;
  // Out of memory while reading the arena is a stage that cannot be loaded
  // (back to the title), not the end of the game.
  try {
    if (!FindStage(name, &path) || !files::ReadNamed(path, files::kStage, &bytes)) return false;
    if (!DecodeStage(bytes, &f)) return false;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "wobble-racer: out of memory reading the stage %s\n", files::GamePath(path.empty() ? name : path).c_str());
    return false;
  }
  static_cast<StageFile&>(*this) = std::move(f);
  // A driver placed exactly on X = 0 is nudged off it by less than a unit.
  for (int i = 0; i < EnemyNum; i++)
    if (EnemyStart[i].X == 0) EnemyStart[i].X = vector::frand();
  return true;
}

void stage::SaveStage(const std::string& name) {
  files::WriteWhole(name, EncodeStage(*this));
}

void stage::ChangeStage() {
  Mother* m = M;
  BuildArena(*this);
  for (int i = 0; i < EnemyNum; i++) {
    auto e = Spawn<enemyunit>(nullptr);
    e->Location = EnemyStart[i];
    e->EnemyIndex = static_cast<int16_t>(i);
    e->VehicleType = i;
    e->ChangeVehicle(i);
    difficulty::Build(*e);
    e->Team = 1;
  }
  auto me = Spawn<myunit>(nullptr);
  me->Location = PlayerStart;
  me->ChangeVehicle(m->SelectedVehicle);
  me->VehicleType = m->SelectedVehicle;
  me->Rotation = me->Location.toRot() * -1;
  FinishBuild(this);
}

void stage::ChangeStageNet() {
  Mother* m = M;
  BuildArena(*this);
  bool host = m->PlayerSide == 0;
  auto remote = Spawn<netunit>(nullptr);
  remote->Location = host ? EnemyStart[0] : PlayerStart;
  remote->VehicleType = m->RemoteVehicle;
  remote->EnemyIndex = 0;
  remote->ChangeVehicle(m->RemoteVehicle);
  remote->Team = host ? 1 : 0;
  auto me = Spawn<myunit>(nullptr);
  me->Location = host ? PlayerStart : EnemyStart[0];
  me->ChangeVehicle(m->SelectedVehicle);
  me->VehicleType = m->SelectedVehicle;
  me->Team = m->PlayerSide;
  FinishBuild(this);
}

void stage::AddArea(const Area& area, bool inside) { (inside ? InAreas : OutAreas).push_back(area); }
void stage::AddArea(float a, float b, float c, float d, bool inside) { AddArea(Area{a, b, c, d}, inside); }
