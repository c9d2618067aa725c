// The asset preview: a turntable for meshes, a centred picture, a text line.
#include "runner/preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/files.h"
#include "shell/screens/flow.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "render/subs.h"
#include "arena/stage_file.h"

namespace preview {

namespace {

Request g_request;

// Turns once every four seconds about Y, looping its sequence when given one.
class Turntable : public Actor {
 public:
  void DP() override {
    Actor::DP();
    MeshName = g_request.Mesh;
    bMovable = true;
    RotationRate = {0, 65536.0f / 4.0f, 0};
  }
};

// Outlines a stage's collision rectangles on the ground: drivable areas in
// green, obstacles in red, start points as crosses.
class AreaOutline : public Actor {
 public:
  StageFile Stage;
  void Tick(float) override {}
  void DrawStep() override {
    if (!M->bDrawWorld) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glBlendFunc(GL_ONE, GL_ZERO);
    glLineWidth(2);
    auto outline = [&](const Area& a, float r, float g, float b) {
      float s = Stage.Scale;
      glColor4f(r, g, b, 1);
      glBegin(GL_LINE_LOOP);
      glVertex3f(a[0] * s, 4, a[1] * s);
      glVertex3f(a[2] * s, 4, a[1] * s);
      glVertex3f(a[2] * s, 4, a[3] * s);
      glVertex3f(a[0] * s, 4, a[3] * s);
      glEnd();
    };
    for (const Area& a : Stage.InAreas) outline(a, 0.2f, 1, 0.3f);
    for (const Area& a : Stage.OutAreas) outline(a, 1, 0.2f, 0.2f);
    auto cross = [](const Vector& p, float r, float g, float b) {
      glColor4f(r, g, b, 1);
      glBegin(GL_LINES);
      glVertex3f(p.X - 60, 4, p.Z);
      glVertex3f(p.X + 60, 4, p.Z);
      glVertex3f(p.X, 4, p.Z - 60);
      glVertex3f(p.X, 4, p.Z + 60);
      glEnd();
    };
    cross(Stage.PlayerStart, 1, 1, 1);
    for (int i = 0; i < Stage.EnemyNum; i++) cross(Stage.EnemyStart[i], 1, 0.8f, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    if (Actor::M->bFog) glEnable(GL_FOG);
  }
};

void ShowStage(const std::string& name) {
  std::string bytes;
  StageFile stage;
  std::string path = files::Named(name) ? name : "stage\\" + name;
  if (!files::ReadNamed(path, files::kStage, &bytes) || !DecodeStage(bytes, &stage)) throw std::runtime_error("cannot load stage " + name);
  Mother* m = Actor::M;
  if (m->LevelActor) {
    m->LevelActor->Mesh(stage.LevelMesh);
    m->LevelActor->DrawScale = {stage.Scale, stage.Scale, stage.Scale};
  }
  m->bFog = stage.bFog;
  m->FogStart = stage.FogStart;
  m->FogEnd = stage.FogEnd;
  m->FogColor = {stage.BackColor[0], stage.BackColor[1], stage.BackColor[2], 1};
  m->BackGround(m->FogColor);
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool first = true;
  for (const Area& a : stage.InAreas) {
    minX = first ? a[0] : std::min(minX, a[0]);
    minZ = first ? a[1] : std::min(minZ, a[1]);
    maxX = first ? a[2] : std::max(maxX, a[2]);
    maxZ = first ? a[3] : std::max(maxZ, a[3]);
    first = false;
  }
  float s = stage.Scale;
  float cx = (minX + maxX) / 2 * s, cz = (minZ + maxZ) / 2 * s;
  float span = std::max(maxX - minX, maxZ - minZ) * s;
  // High above and a little to the south, so the walls show their faces.
  mother::CamPos = {cx, span * 0.95f, cz + span * 0.55f};
  mother::CamLook = {cx, 0, cz + span * 0.05f};
  // Fog is measured from the eye; push it back so the view from up here shows the arena.
  m->FogStart += span;
  m->FogEnd += span;
  Spawn<AreaOutline>(nullptr)->Stage = stage;
}

// The distance of the mesh's farthest vertex from its origin, parts placed
// along their parent chains.
float MeshRadius(const rMesh& mesh) {
  float radius = 0;
  for (const auto& [name, part] : mesh.Objects) {
    Vector offset = part.Location;
    std::string parent = part.ParentName;
    for (int depth = 0; depth < 16; depth++) {
      auto it = mesh.Objects.find(parent);
      if (it == mesh.Objects.end()) break;
      offset += it->second.Location;
      parent = it->second.ParentName;
    }
    for (const Vector& v : part.Vertices) radius = std::max(radius, (v + offset).vsize());
  }
  return radius;
}

void Overlay(float) {
  if (!g_request.Image.empty()) subs::DrawImageA(mother::LoadImage(g_request.Image), 0, 0, 1, 1, 0);
  if (g_request.bText)
    subs::DrawText(mother::LoadFontImage("Fro_32.bmp"), g_request.Text, -300, -200, 1, 1, 1, 1, 0.7f, 1);
}

}  // namespace

void Start(const Request& request) {
  g_request = request;
  Mother* m = Actor::M;
  test_::EnterMode(kPreviewMode);
  m->OnKeyControl = nullptr;
  m->OnPostRender = Overlay;
  if (m->LevelActor) m->LevelActor->LoadedMesh = nullptr;
  if (!request.Stage.empty()) {
    for (const auto& lamp : IterateAll<light>()) lamp->bHidden = true;
    ShowStage(request.Stage);
    return;
  }
  for (const auto& lamp : IterateAll<light>()) lamp->bHidden = true;
  // Glowing effects add their light, so they show on a dark night instead of grey.
  m->FogColor = request.Style == 1 ? Color{0.04f, 0.05f, 0.08f, 1} : Color{0.5f, 0.5f, 0.5f, 1};
  m->BackGround(m->FogColor);
  mother::CamPos = {0, 64, 256};
  mother::CamLook = {0, 0, 0};
  if (!request.Mesh.empty()) {
    auto table = Spawn<Turntable>(nullptr);
    table->RenderStyle = request.Style;
    if (request.bFit && table->LoadedMesh) {
      float radius = MeshRadius(*table->LoadedMesh);
      if (radius > 0) table->DrawScale = Vector{1, 1, 1} * (90.0f / radius);
    }
    if (!request.AnimFile.empty()) {
      table->Anims(request.AnimFile);
      if (!request.Sequence.empty()) table->LoopAnim(request.Sequence);
    }
  }
}

}  // namespace preview
