// Mother: the single world manager. It owns the actor list, the caches of
// meshes, images and sounds, the music, the frame clock and the per-frame GL
// set-up. One call of Tick is one frame of the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/match_state.h"
#include "core/sound.h"
#include "math/vector.h"
#include "render/image.h"
#include "render/rMesh.h"

class Actor;
class Level;
struct _Mix_Music;
namespace platform { struct Screen; }

class Mother : public MatchState, public NetSession, public SelectionState {
 public:
  using KeyHandler = void (*)(const uint8_t* keys, float dt);
  using PostRenderHandler = void (*)(float dt);
  // Sets up view `view` of a frame (its viewport and camera) and narrows
  // *width and *height to the view's size in pixels.
  using ViewHandler = void (*)(int view, int* width, int* height);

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

  // Off: frames run every tick and touch without clearing or drawing the
  // world (the benchmarks' world step).
  bool bDrawWorld = true;
  // The world held (the player's pause): no time passes for it, the actors
  // see no keys, the music's loop clock stands; the shell's keys still act.
  bool bHeld = false;
  // The frame time the last Tick handed to the actors, in seconds.
  float LastDt = 0;
  // Screenshots taken so far this run.
  int ShotCount = 0;
  uint64_t LastShotNumber = 0;  // the number of this run's last screenshot name
  // Views of the world a frame draws (a shared screen has two); with more
  // than one, OnView sets up each. The world steps once, in the first view;
  // each further view draws the level and the actors' draw steps again with
  // nothing updated, then the 2D layer and the post-render for that view
  // with no time passing.
  int Views = 1;
  ViewHandler OnView = nullptr;
  // Frames begun so far (a frame may run another inside its post-render).
  uint64_t Frames = 0;

 private:
  static bool InHudPass(Actor* a);
  // The 3D pass's drawing again for the first `count` actors of the list.
  void DrawAgain(size_t count);
  // The 2D layer's matrices for a view of that size.
  static void SetUp2D(int width, int height);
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
