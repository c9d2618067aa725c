// The world manager's frame, its clock, the deferred removal of destroyed
// actors, the one-second counter and screenshots.
#include "core/mother.h"

#include <dirent.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/actor.h"
#include "platform/files.h"
#include "core/notice.h"
#include "core/registry.h"
#include "platform/platform.h"
#include "render/mesh_batch.h"
#include "render/render_scale.h"
#include "render/bmp.h"
#include "core/hud.h"
#include "render/subs.h"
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

Mother::Mother() {
  Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024);
  subs::SetWorldFields({&ScreenSurface, &ScreenScaleX, &ScreenScaleY, &GameTime, mother::LoadImage});
}

Mother::~Mother() {
  subs::SetWorldFields({});
  mesh_batch::Drop();
  render_scale::Drop(true);
  // Actors may still refer to cached resources; they go first.
  LevelActor.reset();
  Actors.clear();
  Mother::StopMusic();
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

namespace {

// The number after the highest shotN.bmp in the folder (1 for none), so
// that shots keep their time order and a name is never used twice, past
// 9999 too (the number then takes more digits).
uint64_t NextShotNumber(const std::string& folder) {
  uint64_t highest = 0;
  DIR* d = opendir(folder.c_str());
  if (!d) return 1;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() < 9 || n.compare(0, 4, "shot") != 0 || n.compare(n.size() - 4, 4, ".bmp") != 0) continue;
    std::string digits = n.substr(4, n.size() - 8);
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    highest = std::max<uint64_t>(highest, std::stoull(digits));
  }
  closedir(d);
  return highest + 1;
}

}  // namespace

void Mother::Shot() {
  if (!ScreenSurface) return;
  int width = ScreenSurface->w, height = ScreenSurface->h;
  std::vector<uint8_t> rgb = bmp::ReadFrameRGB(width, height);
  ShotCount++;
  // A missing ss/ is made. A shot is written whole or not at all; one that
  // cannot be is said on screen and on standard error with the reason, and
  // leaves no file.
  if (!files::EnsureDirectory("ss")) {
    notice::Say(std::string("The screenshot is not saved: cannot make the folder ss: ") + std::strerror(errno));
    return;
  }
  std::string data = bmp::Encode24(width, height, rgb);
  char name[40];
  // Never below a number this run has used, even when its file was deleted;
  // a name another copy of the game takes meanwhile is passed over.
  uint64_t& used = LastShotNumber;
  for (int tries = 0; tries < 100; tries++) {
    uint64_t n = std::max(NextShotNumber("ss"), used + 1);
    std::snprintf(name, sizeof name, "ss/shot%04llu.bmp", static_cast<unsigned long long>(n));
    used = n;
    if (files::CreateWhole(name, data)) return;
    if (errno != EEXIST) {
      used = n - 1;  // a shot that was not written takes no number
      break;
    }
  }
  notice::Say(std::string("The screenshot ") + name + " is not saved: " + std::strerror(errno));
}

void Mother::ScreenSize(int* width, int* height) const {
  *width = ScreenSurface ? ScreenSurface->w : static_cast<int>(world::BaseX);
  *height = ScreenSurface ? ScreenSurface->h : static_cast<int>(world::BaseY);
}

void Mother::StepStill() { Step(0); }

// A frame: the clock decides how many fixed steps the world takes, the
// music keeps to its loop, the world steps, a held world still hears the
// keys, the world is drawn where the clock stands between its last two
// steps, and the frame is shown.
void Mother::Tick() {
  ++Frames;
  FrameCount.fetch_add(1);
  bool still = false;
  double elapsedMs = 0;
  int planned = PlanSteps(&still, &elapsedMs);
  KeepMusicLooping(elapsedMs);
  RunSteps(planned, still);
  if (planned == 0 && bHeld) HeldFrameKeys();
  DrawAlong = Along(WorldUs);
  Draw();
  ShowFrame();
}

// The first frame, and a still one, take one step of no time; the others as
// many whole steps as the clock has gone past the world, none while the
// world is held.
int Mother::PlanSteps(bool* still, double* elapsedMs) {
  platform::Platform& os = platform::Get();
  bool first = !bClockStarted;
  if (first) {
    LastTicks = os.GetTicks();
    bClockStarted = true;
  }
  double now = os.GetTicks();
  *elapsedMs = now - LastTicks;
  LastTicks = now;
  *still = first;
  int planned = *still ? 1 : 0;
  if (!bHeld && !*still) {
    ShownUs += static_cast<int64_t>(*elapsedMs * 1000);
    for (int64_t at = WorldUs; at < ShownUs && planned < kMaxSteps; at += kStepUs) planned++;
    if (WorldUs + planned * kStepUs < ShownUs) ShownUs = WorldUs + planned * kStepUs;  // a stall is dropped
  }
  return planned;
}

// The music's loop points, on real time.
void Mother::KeepMusicLooping(double elapsedMs) {
  if (!bHeld) MusicTime += elapsedMs / 1000.0;
  if (MusicLoopEnd != 0 && bPlayingMusic() && MusicTime >= MusicLoopEnd) {
    MusicTime = MusicLoopStart;
    Mix_SetMusicPosition(MusicLoopStart);
  }
}

// The planned steps, none of them drawn.
void Mother::RunSteps(int planned, bool still) {
  float dt = still ? 0 : TimeScale * static_cast<float>(kStepUs) / 1e6f;
  int taken = 0;
  for (; taken < planned; taken++) {
    if (!Step(dt)) {
      ShownUs = WorldUs;  // the held world resumes from its last step
      break;
    }
    if (!still) WorldUs += kStepUs;
  }
  FrameSteps = taken;
}

// A held world's frame reads the keys for the shell alone.
void Mother::HeldFrameKeys() {
  platform::Platform& os = platform::Get();
  os.BeginStep(WorldUs / 1000, true);
  const uint8_t* keys = os.GetKeyState();
  if (OnKeyControl) OnKeyControl(keys, 0);
}

// The shot reads the frame as drawn, before the swap shows it.
void Mother::ShowFrame() {
  if (bTakeShot) {
    Shot();
    bTakeShot = false;
  }
  if (OnBeforeShow) {
    glFinish();  // the rasterizer's work is done before the wait, not in the swap
    OnBeforeShow();
  }
  platform::Get().SwapBuffers();
  render_scale::FrameDone();
}

float Mother::Along(int64_t worldUs) const {
  return std::clamp(1 - static_cast<float>(worldUs - ShownUs) / kStepUs, 0.0f, 1.0f);
}

void Mother::BeginView(int width, int height, int* viewWidth, int* viewHeight) {
  // A reduced world drawn off screen is stretched over the whole window,
  // which then needs no clear of its own.
  render_scale::Begin3D(width, height, Views > 1 && OnView);
  if (!render_scale::DrawingOffScreen()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
  *viewWidth = width;
  *viewHeight = height;
  if (Views > 1 && OnView) OnView(0, viewWidth, viewHeight);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(60.0, static_cast<double>(*viewWidth) / *viewHeight, 1.0, 16384.0);
  glMatrixMode(GL_MODELVIEW);
  // The camera between the two steps, shaken as the last step chose; every
  // view shakes alike.
  Vector eye = CamFrom[0] + (CamTo[0] - CamFrom[0]) * DrawAlong + eyeShake_;
  Vector centre = CamFrom[1] + (CamTo[1] - CamFrom[1]) * DrawAlong + centreShake_;
  gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, 0, 1, 0);
  glEnable(GL_LIGHTING);
}

bool Mother::Step(float dt) {
  platform::Platform& os = platform::Get();

  // Removal of the actors destroyed since the last step.
  // One pass over the list, whatever the number removed; the rest keep their order.
  if (!DeadIndices.empty()) {
    class_lists::Leaving(ClassLists, DeadIndices);
    for (int index : DeadIndices)
      if (index >= 0 && static_cast<size_t>(index) < Actors.size()) Actors[index].reset();
    std::erase_if(Actors, [](const std::shared_ptr<Actor>& a) { return !a; });
    DeadIndices.clear();
    for (size_t i = 0; i < Actors.size(); i++) {
      Actors[i]->ListSlot = i;
      Actors[i]->DeadSlot = SIZE_MAX;
    }
  }

  // Input, once a step; then the shell's keys, which may hold the world
  // before anything in it moves.
  os.BeginStep(WorldUs / 1000, false);
  const uint8_t* keys = os.GetKeyState();
  int mx = 0, my = 0;
  uint8_t buttons = os.GetMouseState(&mx, &my);
  int width = 0, height = 0;
  ScreenSize(&width, &height);
  float mouseX = static_cast<float>(mx - width / 2) / world::BaseX * 2;
  float mouseY = static_cast<float>(my - height / 2) / world::BaseY * -2;
  if (OnKeyControl) OnKeyControl(keys, dt);
  if (bHeld) {
    for (int k = 0; k < platform::kKeyCount; k++)
      if (keys[k] && !lastKeys_[k]) heldTaps_[k] = 1;
    return false;
  }
  static uint8_t actorKeys[platform::kKeyCount];
  for (int k = 0; k < platform::kKeyCount; k++) {
    actorKeys[k] = keys[k] | heldTaps_[k];
    lastKeys_[k] = keys[k];
  }
  std::memset(heldTaps_, 0, sizeof heldTaps_);

  // The camera the last step left, and the poses drawing starts from.
  if (Steps > 0 && OnCamera) OnCamera();
  CamFrom[0] = CamTo[0];
  CamFrom[1] = CamTo[1];
  CamTo[0] = mother::CamPos;
  CamTo[1] = mother::CamLook;
  Vector cut = CamTo[0] - CamFrom[0];
  if (vector::Dot(cut, cut) > kJump * kJump) {
    CamFrom[0] = CamTo[0];
    CamFrom[1] = CamTo[1];
  }
  for (auto& a : Actors)
    if (a) a->KeepStepPose();
  Steps++;
  GameTime += dt;
  LastDt = dt;

  // The camera's shake, chosen by the amount before this step's decay.
  eyeShake_ = centreShake_ = {};
  if (CamShakeAmount > 0) {
    eyeShake_ = vector::VRand() * CamShakeAmount * 60;
    centreShake_ = vector::VRand() * CamShakeAmount * 60;
    CamShakeAmount -= dt * 2;
    if (CamShakeAmount > 1) CamShakeAmount = 1;
    if (CamShakeAmount < 0) CamShakeAmount = 0;
  }

  // A step draws nothing, not even to the overlay's log (what its 2D pass
  // puts on the screen, the frame's drawing clears).
  bool drawWorld = bDrawWorld;
  std::vector<subs::DrawCall>* drawLog = subs::DrawLog;
  bDrawWorld = false;
  subs::DrawLog = nullptr;
  subs::SetDrawing2D(false);

  // The level, then the 3D pass over the actors listed when it begins.
  if (LevelActor) LevelActor->Tick(dt);
  auto runActor = [&](Actor* a) {
    if (a->bAcceptInput) {
      a->Key_Control(actorKeys, dt);
      a->Mouse_Control(buttons, mouseX, mouseY, dt);
    }
    a->Tick(dt);
  };
  size_t count = Actors.size();
  // What the pass ticks is what the frame draws: the actors it spawns wait
  // for their first tick.
  stepped_ = count;
  for (size_t i = 0; i < count; i++) {
    Actor* a = Actors[i].get();
    if (!a || a == LevelActor.get() || InHudPass(a)) continue;
    runActor(a);
  }

  // The 2D pass and the post-render (the overlay, which also times the
  // match's banners and decides it).
  SetUp2D(width, height);
  count = Actors.size();
  for (size_t i = 0; i < count; i++) {
    Actor* a = Actors[i].get();
    if (a && InHudPass(a)) runActor(a);
  }
  if (OnPostRender) OnPostRender(dt);
  glLoadIdentity();
  bDrawWorld = drawWorld;
  subs::DrawLog = drawLog;
  subs::SetDrawing2D(true);
  return true;
}

void Mother::Draw() {
  if (!bDrawWorld) return;
  int width = 0, height = 0;
  ScreenSize(&width, &height);
  int viewWidth = width, viewHeight = height;
  BeginView(width, height, &viewWidth, &viewHeight);
  // A shared screen poses its batched effects once, for every view.
  if (Views > 1 && OnView) mesh_batch::KeepForViews();
  DrawAgain(stepped_);
  render_scale::End3D();
  SetUp2D(viewWidth, viewHeight, Views > 1 && OnView ? ViewLayerHeight : 0, 0);
  size_t count = std::min(stepped_, Actors.size());
  for (size_t i = 0; i < count; i++)
    if (Actor* a = Actors[i].get(); a && InHudPass(a)) a->DrawStep();
  if (OnPostRender) OnPostRender(0);
  glLoadIdentity();
  DrawFurtherViews(width, height, stepped_);
}

void Mother::DrawFurtherViews(int width, int height, size_t count) {
  if (Views <= 1 || !OnView) return;
  Vector camPos = mother::CamPos, camLook = mother::CamLook;
  for (int view = 1; view < Views; view++) {
    int viewWidth = width, viewHeight = height;
    OnView(view, &viewWidth, &viewHeight);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60.0, static_cast<double>(viewWidth) / viewHeight, 1.0, 16384.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Vector eye = mother::CamPos + eyeShake_, centre = mother::CamLook + centreShake_;
    gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, 0, 1, 0);
    glEnable(GL_LIGHTING);
    mesh_batch::DrawKeptAgain();
    DrawAgain(count);
    SetUp2D(viewWidth, viewHeight, ViewLayerHeight, view);
    if (OnPostRender) OnPostRender(0);
    glLoadIdentity();
  }
  subs::SetLayer(subs::Layer{}, false);
  mesh_batch::EndViews();
  mother::CamPos = camPos;
  mother::CamLook = camLook;
  glViewport(0, 0, width, height);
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

void Mother::SetUp2D(int width, int height, float layerHeight, int view) {
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const subs::Layer layer = subs::LayerFor(width, height, layerHeight, view);
  subs::SetLayer(layer);
  if (layer.Own) {
    // The view's own layer: its virtual units fill the view.
    glScaled(world::BaseX / (layer.Right - layer.Left), world::BaseY / layer.Height(), 1);
    glDisable(GL_DEPTH_TEST);
    return;
  }
  // The 2D layer keeps its 4:3 proportions in any window, centred; the 3D
  // view above fills the window.
  double aspect = static_cast<double>(width) / height, base = world::BaseX / world::BaseY;
  if (aspect > base) glScaled(base / aspect, 1, 1);
  if (aspect < base) glScaled(1, aspect / base, 1);
  glDisable(GL_DEPTH_TEST);
}
