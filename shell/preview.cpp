// The asset preview: a turntable for meshes, a centred picture, a text line.
#include "shell/preview.h"

#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "render/subs.h"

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

void Overlay(float) {
  if (!g_request.Image.empty()) subs::DrawImageA(mother::LoadImage(g_request.Image), 0, 0, 1, 1, 0);
  if (g_request.bText)
    subs::DrawText(mother::LoadFontImage("Fro_32.bmp"), g_request.Text, -300, -200, 1, 1, 1, 1, 0.7f, 1);
}

}  // namespace

void Start(const Request& request) {
  g_request = request;
  Mother* m = Actor::M;
  m->Mode = kPreviewMode;
  m->OnKeyControl = nullptr;
  m->OnPostRender = Overlay;
  if (m->LevelActor) m->LevelActor->LoadedMesh = nullptr;
  for (const auto& lamp : IterateAll<light>()) lamp->bHidden = true;
  m->FogColor = {0.5f, 0.5f, 0.5f, 1};
  m->BackGround(m->FogColor);
  mother::CamPos = {0, 64, 256};
  mother::CamLook = {0, 0, 0};
  if (!request.Mesh.empty()) {
    auto table = Spawn<Turntable>(nullptr);
    if (!request.AnimFile.empty()) {
      table->Anims(request.AnimFile);
      if (!request.Sequence.empty()) table->LoopAnim(request.Sequence);
    }
  }
}

}  // namespace preview
