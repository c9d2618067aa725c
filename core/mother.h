// Mother: the single world manager. It owns the actor list, the caches of
// meshes, images and sounds, the music, the frame clock and the per-frame GL
// set-up. One call of Tick is one displayed frame: it runs as many fixed
// world steps as the clock has accumulated and draws the world between the
// last two.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/class_lists.h"
#include "core/match_state.h"
#include "core/sound.h"
#include "math/vector.h"
#include "platform/platform.h"
#include "render/image.h"
#include "render/rMesh.h"

class Actor;
class Level;
struct _Mix_Music;

class Mother : public MatchState, public NetSession, public SelectionState {
 public:
  using KeyHandler = void (*)(const uint8_t* keys, float dt);
  using PostRenderHandler = void (*)(float dt);
  // Sets up view `view` of a frame (its viewport and camera) and narrows
  // *width and *height to the view's size in pixels.
  using ViewHandler = void (*)(int view, int* width, int* height);
  using CameraHandler = void (*)();

  // The world's fixed step; a frame runs at most kMaxSteps of them, and the
  // rest of a longer stall is dropped.
  static constexpr int64_t kStepUs = 16000;
  static constexpr int kMaxSteps = 6;

  // Opens the audio device; the result is not checked.
  Mother();
  virtual ~Mother();

  bool bClockStarted = false;
  bool bTakeShot = false;
  _Mix_Music* Music = nullptr;
  // The file name of the music playing, empty when none.
  std::string MusicName;
  std::vector<std::shared_ptr<Actor>> Actors;
  std::vector<int> DeadIndices;
  class_lists::Lists ClassLists;
  std::shared_ptr<Level> LevelActor;
  std::unordered_map<std::string, rMesh> MeshCache;
  std::unordered_map<std::string, Image> ImageCache;
  std::unordered_map<std::string, Sound> SoundCache;
  platform::Screen* ScreenSurface = nullptr;
  float ScreenScaleX = 1.0f, ScreenScaleY = 1.0f;

  // The game shell's state; the rest is in the groups of core/match_state.h.
  int Mode = 0, TitleCursor = 0, Cursor = 0;
  std::string IpParts[4];

  // Shared with the timer thread.
  std::atomic<int> Fps{0};
  std::atomic<int> FrameCount{0};

  float TimeScale = 0;
  double LastTicks = 0;  // double: a float stops holding every millisecond after a few hours
  float GameTime = 0;
  float CamShakeAmount = 0;
  double MusicLoopEnd = 0, MusicLoopStart = 0, MusicTime = 0;
  bool bQuit = false;
  Color FogColor;
  bool bFog = false;
  float FogStart = 0, FogEnd = 0;
  PostRenderHandler OnPostRender = nullptr;
  KeyHandler OnKeyControl = nullptr;
  // Called once a frame's picture is finished, just before it is shown: the
  // frame cap waits here, so frames are shown at even times however long
  // each took to draw.
  using ShowHandler = void (*)();
  ShowHandler OnBeforeShow = nullptr;

  virtual void BackGround(const Color& color);
  virtual void SShot() { bTakeShot = true; }
  virtual void Shot();
  virtual void Refresh();
  virtual void Timer1sec();
  virtual void SetTitle(const std::string& text);
  virtual int PlaySound(Sound* sound);
  virtual void PlaySound(Sound* sound, int channel);
  virtual void StopMusic();
  virtual bool bPlayingMusic();
  virtual void PlayMusic(const std::string& fileName);
  virtual void Tick();
  // One world step of no time, drawn by no frame (a new stage's settling
  // step, run inside the step that built it).
  void StepStill();

  // Off: frames run every tick and touch without clearing or drawing the
  // world (the benchmarks' world step).
  bool bDrawWorld = true;
  // The world held (the player's pause): no time passes for it, the actors
  // see no keys, the music's loop clock stands; the shell's keys still act.
  bool bHeld = false;
  // The step time the last world step handed to the actors, in seconds.
  float LastDt = 0;
  // World steps taken so far, and the world's clock: the end of the last
  // step and the time the frames have shown, in microseconds of the
  // platform's clock (whole numbers: no drift however long the run).
  uint64_t Steps = 0;
  int64_t WorldUs = 0, ShownUs = 0;
  // Where this frame draws between the last two steps: 0 where the last
  // step began, 1 where it ended.
  float DrawAlong = 1;
  // Steps the last frame ran.
  int FrameSteps = 0;
  // A move longer than this in one step is a jump (a vehicle put on its
  // start, a camera cut): it is drawn at once, not swept across.
  static constexpr float kJump = 400;
  // The camera update, run at the start of each world step but the first
  // (so each step draws the camera the step before it left).
  CameraHandler OnCamera = nullptr;
  // The camera drawn between steps goes from CamFrom to CamTo (eye, look).
  Vector CamFrom[2], CamTo[2];
  // Screenshots taken so far this run.
  int ShotCount = 0;
  uint64_t LastShotNumber = 0;  // the number of this run's last screenshot name
  // Views of the world a frame draws (a shared screen has two); with more
  // than one, OnView sets up each. The world steps in the first view; each
  // further view draws the level and the actors' draw steps again with
  // nothing updated (at the same poses between steps), then the 2D layer and
  // the post-render for that view with no time passing.
  int Views = 1;
  ViewHandler OnView = nullptr;
  // Set by OnView: the height in virtual units of the view's own 2D layer,
  // as wide as the view (0: the 4:3 column as tall as the view).
  float ViewLayerHeight = 0;
  // Frames begun so far.
  uint64_t Frames = 0;

 private:
  // The steps of a frame, in Tick's order.
  int PlanSteps(bool* still, double* elapsedMs);
  void KeepMusicLooping(double elapsedMs);
  void RunSteps(int planned, bool still);
  void HeldFrameKeys();
  void ShowFrame();
  static bool InHudPass(Actor* a);
  // The 3D pass's drawing again for the first `count` actors of the list.
  void DrawAgain(size_t count);
  // One world step of dt seconds, drawing nothing. False when the key
  // handler held the world before anything moved.
  bool Step(float dt);
  // The frame's drawing: every view of the world between its last two
  // steps, the 2D pass and the post-render with no time passing.
  void Draw();
  // The actors the last step's pass ticked (those after them wait for
  // their first tick to be drawn).
  size_t stepped_ = 0;
  // The clear, fog, projection and camera of view 0.
  void BeginView(int width, int height, int* viewWidth, int* viewHeight);
  // Where between its last two steps the world stands when it has stepped
  // up to worldUs.
  float Along(int64_t worldUs) const;
  // The further views of a shared screen.
  void DrawFurtherViews(int width, int height, size_t count);
  void ScreenSize(int* width, int* height) const;
  // The shake drawn with the camera, chosen once a step.
  Vector eyeShake_, centreShake_;
  // Keys that went down in a step the key handler held: they act in the
  // first step after the hold.
  uint8_t heldTaps_[platform::kKeyCount] = {};
  uint8_t lastKeys_[platform::kKeyCount] = {};

  // The 2D layer's matrices for a view of that size.
  // The 2D projection for a view of this size: the 4:3 column, or with a
  // layer height the view's own layer (render/subs.h, Layer).
  static void SetUp2D(int width, int height, float layerHeight = 0, int view = 0);
};

namespace mother {

extern Vector CamPos;
extern Vector CamLook;

void CamShake(float amount);
void Destroy(Actor* actor);
// True when Destroy marked the actor and it waits for the next frame's removal.
bool Dying(Actor* actor);

rMesh* rLoadMesh(const std::string& name);
Image* LoadImage(const std::string& name);
Image* LoadFontImage(const std::string& name);
Sound* LoadSound(const std::string& name);

// Start-up and shutdown of the world manager, Actor::M.
void Create();
void Release();

}  // namespace mother
