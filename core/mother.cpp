// The world manager's frame, its clock, the deferred removal of destroyed
// actors, the one-second counter and screenshots.
#include "core/mother.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/actor.h"
#include "core/files.h"
#include "core/registry.h"
#include "platform/platform.h"
#include "render/mesh_batch.h"
#include "render/render_scale.h"
#include "render/bmp.h"
#include "render/hud.h"
#include "core/world.h"

Mother* Actor::M = nullptr;

namespace mother {

Vector CamPos;
Vector CamLook;

void CamShake(float amount) { Actor::M->CamShakeAmount += amount; }

// The actor's place in the list, from its last known slot; a list edited by
// hand falls back to a search, which also refreshes the slot.
static size_t SlotOf(Mother* m, Actor* actor) {
  size_t slot = actor->ListSlot;
  if (slot < m->Actors.size() && m->Actors[slot].get() == actor) return slot;
  for (size_t i = 0; i < m->Actors.size(); i++) {
    if (m->Actors[i].get() != actor) continue;
    actor->ListSlot = i;
    return i;
  }
  return SIZE_MAX;
}

void Destroy(Actor* actor) {
  if (!actor) return;
  actor->Destroyed();
  Mother* m = Actor::M;
  size_t slot = SlotOf(m, actor);
  if (slot == SIZE_MAX) return;
  int index = static_cast<int>(slot);
  // Marked once: only this function adds marks, and it notes where.
  if (actor->DeadSlot < m->DeadIndices.size() && m->DeadIndices[actor->DeadSlot] == index) return;
  actor->DeadSlot = m->DeadIndices.size();
  m->DeadIndices.push_back(index);
}

bool Dying(Actor* actor) {
  Mother* m = Actor::M;
  size_t slot = SlotOf(m, actor);
  return slot != SIZE_MAX && actor->DeadSlot < m->DeadIndices.size() &&
         m->DeadIndices[actor->DeadSlot] == static_cast<int>(slot);
}

void Create() {
  if (!Actor::M) Actor::M = new Mother();
}

void Release() {
  delete Actor::M;
  Actor::M = nullptr;
}

}  // namespace mother

Mother::Mother() { Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024); }

Mother::~Mother() {
  mesh_batch::Drop();
  render_scale::Drop(true);
  // Actors may still refer to cached resources; they go first.
  LevelActor.reset();
  Actors.clear();
  if (Music) {
    Mix_HaltMusic();
    Mix_FreeMusic(Music);
    Music = nullptr;
  }
  for (auto& [name, sound] : SoundCache)
    if (sound.Chunk) Mix_FreeChunk(sound.Chunk);
  SoundCache.clear();
  if (!subs::TexNames.empty()) {
    glDeleteTextures(static_cast<GLsizei>(subs::TexNames.size()), subs::TexNames.data());
    subs::TexNames.clear();
    subs::Texs = 0;
  }
  Mix_CloseAudio();
}

void Mother::BackGround(const Color& color) { glClearColor(color.R, color.G, color.B, color.A); }

void Mother::Refresh() {
  MeshCache.rehash(0);
  ImageCache.rehash(0);
}

void Mother::Timer1sec() { Fps.store(FrameCount.exchange(0)); }

void Mother::SetTitle(const std::string& text) { platform::Get().SetCaption(text.c_str()); }

void Mother::Shot() {
  if (!ScreenSurface) return;
  int width = ScreenSurface->w, height = ScreenSurface->h;
  // The first free number: an earlier run's shots are never overwritten.
  // With all 9999 names taken the shot is skipped.
  char name[32];
  bool free = false;
  for (int n = 1; n <= 9999 && !free; n++) {
    std::snprintf(name, sizeof name, "ss/shot%04d.bmp", n);
    free = !files::Exists(name);
  }
  if (!free) return;
  std::vector<uint8_t> rgb = bmp::ReadFrameRGB(width, height);
  ShotCount++;
  // A missing ss/ is made. A shot is written whole or not at all; one that
  // cannot be is one line on standard error and leaves no file.
  if (!files::EnsureDirectory("ss")) {
    std::fprintf(stderr, "wobble-racer: screenshot %s not written: no folder ss/\n", name);
    return;
  }
  if (!files::ReplaceWhole(name, bmp::Encode24(width, height, rgb)))
    std::fprintf(stderr, "wobble-racer: screenshot %s not written: %s\n", name, std::strerror(errno));
}

void Mother::Tick() {
  platform::Platform& os = platform::Get();

  // 1. Clock.
  if (!bClockStarted) {
    LastTicks = os.GetTicks();
    bClockStarted = true;
  }
  double now = os.GetTicks();
  float elapsed = static_cast<float>((now - LastTicks) / 1000.0);
  float dt = TimeScale * elapsed;
  if (dt > 0.1f) dt = TimeScale * 0.1f;
  if (bHeld) dt = 0;
  LastTicks = now;
  GameTime += dt;
  LastDt = dt;

  // 2. Music loop points, on real time.
  if (!bHeld) MusicTime += elapsed;
  if (MusicLoopEnd != 0 && bPlayingMusic() && MusicTime >= MusicLoopEnd) {
    MusicTime = MusicLoopStart;
    Mix_SetMusicPosition(MusicLoopStart);
  }

  // 3. Removal of the actors destroyed since the last frame.
  // One pass over the list, whatever the number removed; the rest keep their order.
  if (!DeadIndices.empty()) {
    for (int index : DeadIndices)
      if (index >= 0 && static_cast<size_t>(index) < Actors.size()) Actors[index].reset();
    std::erase_if(Actors, [](const std::shared_ptr<Actor>& a) { return !a; });
    DeadIndices.clear();
    for (size_t i = 0; i < Actors.size(); i++) {
      Actors[i]->ListSlot = i;
      Actors[i]->DeadSlot = SIZE_MAX;
    }
  }

  // 4. Input.
  const uint8_t* keys = os.GetKeyState();
  static const uint8_t kNoKeys[platform::kKeyCount] = {};
  const uint8_t* actorKeys = bHeld ? kNoKeys : keys;
  int mx = 0, my = 0;
  uint8_t buttons = os.GetMouseState(&mx, &my);
  int width = ScreenSurface ? ScreenSurface->w : static_cast<int>(world::BaseX);
  int height = ScreenSurface ? ScreenSurface->h : static_cast<int>(world::BaseY);
  float mouseX = static_cast<float>(mx - width / 2) / world::BaseX * 2;
  float mouseY = static_cast<float>(my - height / 2) / world::BaseY * -2;

  // 5.
  FrameCount.fetch_add(1);

  // 6. GL frame set-up.
  uint64_t frame = ++Frames;
  if (bDrawWorld) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (bFog) {
    glEnable(GL_FOG);
    const GLfloat fog[4] = {FogColor.R, FogColor.G, FogColor.B, FogColor.A};
    glFogfv(GL_FOG_COLOR, fog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, FogStart);
    glFogf(GL_FOG_END, FogEnd);
  } else {
    glDisable(GL_FOG);
  }
  int viewWidth = width, viewHeight = height;
  bool manyViews = Views > 1 && OnView;
  if (manyViews) OnView(0, &viewWidth, &viewHeight);
  render_scale::Begin3D(width, height, manyViews);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(60.0, static_cast<double>(viewWidth) / viewHeight, 1.0, 16384.0);
  glMatrixMode(GL_MODELVIEW);

  // 7. Camera, shaken by the amount before this frame's decay; every view
  // shakes alike.
  Vector eyeShake, centreShake;
  if (CamShakeAmount > 0) {
    eyeShake = vector::VRand() * CamShakeAmount * 60;
    centreShake = vector::VRand() * CamShakeAmount * 60;
    CamShakeAmount -= dt * 2;
    if (CamShakeAmount > 1) CamShakeAmount = 1;
    if (CamShakeAmount < 0) CamShakeAmount = 0;
  }
  Vector eye = mother::CamPos + eyeShake, centre = mother::CamLook + centreShake;
  gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, 0, 1, 0);

  // 8.
  glEnable(GL_LIGHTING);

  // 9. The level first, then the shell's keys.
  if (LevelActor) LevelActor->Tick(dt);
  if (OnKeyControl) OnKeyControl(keys, dt);

  // 11. The 3D pass over the actors listed when it begins.
  auto runActor = [&](Actor* a) {
    if (a->bAcceptInput) {
      a->Key_Control(actorKeys, dt);
      a->Mouse_Control(buttons, mouseX, mouseY, dt);
    }
    a->Tick(dt);
  };
  size_t count = Actors.size();
  for (size_t i = 0; i < count; i++) {
    Actor* a = Actors[i].get();
    if (!a || a == LevelActor.get() || InHudPass(a)) continue;
    // A batch is drawn before an actor that may draw on its own.
    if (!a->bBatchDraw) mesh_batch::Flush();
    runActor(a);
  }
  mesh_batch::Flush();
  render_scale::End3D();
  size_t drawn = count;
  // A held world's frame takes no time, so nothing it would start belongs
  // to it (the exhaust flames of a vehicle that is not moving): whatever the
  // pass spawned goes before it is ever drawn.
  if (bHeld)
    for (size_t i = count; i < Actors.size(); i++) mother::Destroy(Actors[i].get());

  // 12. Reset for 2D.
  SetUp2D(viewWidth, viewHeight);

  // 13. The 2D pass.
  count = Actors.size();
  for (size_t i = 0; i < count; i++) {
    Actor* a = Actors[i].get();
    if (a && InHudPass(a)) runActor(a);
  }

  // 14-17.
  if (OnPostRender) OnPostRender(dt);
  glLoadIdentity();

  // The further views, unless the post-render has run a frame of its own
  // (a new stage built), which drew and showed its views already.
  if (manyViews && frame == Frames) {
    Vector camPos = mother::CamPos, camLook = mother::CamLook;
    for (int view = 1; view < Views; view++) {
      viewWidth = width;
      viewHeight = height;
      OnView(view, &viewWidth, &viewHeight);
      glMatrixMode(GL_PROJECTION);
      gluPerspective(60.0, static_cast<double>(viewWidth) / viewHeight, 1.0, 16384.0);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      eye = mother::CamPos + eyeShake;
      centre = mother::CamLook + centreShake;
      gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, 0, 1, 0);
      glEnable(GL_LIGHTING);
      DrawAgain(drawn);
      SetUp2D(viewWidth, viewHeight);
      if (OnPostRender) OnPostRender(0);
      glLoadIdentity();
    }
    mother::CamPos = camPos;
    mother::CamLook = camLook;
    glViewport(0, 0, width, height);
  }

  // The shot reads the frame as drawn, before the swap shows it.
  if (bTakeShot) {
    Shot();
    bTakeShot = false;
  }
  os.SwapBuffers();
  render_scale::FrameDone();
}

// An actor's class never changes, so the 2D pass test is made once per actor.
bool Mother::InHudPass(Actor* a) {
  if (a->HudPass < 0) a->HudPass = IsA<hud>(a) ? 1 : 0;
  return a->HudPass == 1;
}

void Mother::DrawAgain(size_t count) {
  if (!bDrawWorld) return;
  if (LevelActor) LevelActor->DrawStep();
  count = std::min(count, Actors.size());
  for (size_t i = 0; i < count; i++) {
    Actor* a = Actors[i].get();
    if (!a || a == LevelActor.get() || InHudPass(a)) continue;
    if (!a->bBatchDraw) mesh_batch::Flush();
    a->DrawStep();
  }
  mesh_batch::Flush();
}

void Mother::SetUp2D(int width, int height) {
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The 2D layer keeps its 4:3 proportions in any window, centred; the 3D
  // view above fills the window.
  double aspect = static_cast<double>(width) / height, base = world::BaseX / world::BaseY;
  if (aspect > base) glScaled(base / aspect, 1, 1);
  if (aspect < base) glScaled(1, aspect / base, 1);
  glDisable(GL_DEPTH_TEST);
}
