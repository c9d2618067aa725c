// The entry: start-up in its fixed order, the event loop that runs one
// frame of the world manager whenever the event queue is empty (no faster
// than the frame cap), and the error report.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "battle/markers.h"
#include "battle/unit.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "platform/files.h"
#include "net/Udp.h"
#include "render/subs.h"
#include "shell/settings/config.h"
#include "shell/screens/flow.h"
#include "shell/app/frame_cap.h"
#include "shell/settings/ini.h"
#include "shell/settings/options.h"
#include "shell/netgame/lan.h"
#include "shell/test_.h"
#include "core/world.h"
#include "arena/map.h"
#include "stage/stage.h"

namespace test_ {

uint32_t Timer(uint32_t interval, void*) {
  if (Actor::M) Actor::M->Timer1sec();
  return interval;
}

std::string ConfigFileName(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::string lower = args[0];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find(".ini") != std::string::npos && files::IsRegularFile(args[0])) return args[0];
  }
  return "WR.ini";
}

void StartUp(const std::vector<std::string>& args) {
  Mother* m = Actor::M;
  std::string fileName = ConfigFileName(args);
  // What a write killed half-way left behind: the files it was replacing
  // are whole, the temporaries beside them go.
  for (const std::string& name : {fileName, world::cDatFile, world::cDatFile2}) files::RemoveTemp(name);
  files::RemoveTemps("ss", "shot", ".bmp");
  config::Settings settings;
  options::FileName() = fileName;
  {
    Ini ini(fileName);
    settings = config::Read(ini, fileName);
    options::Load(ini);
    lan::ReadOptions(ini, fileName);
  }
  options::Apply();
  Udp::port = settings.ReceivePort;
  Udp::sport = settings.SendPort;
  udp = std::make_unique<Tcp>();

  uint32_t flags = (settings.FullScreen & 1) != 0 ? platform::kFullScreen : 0;
  Screen = subs::SetGLScreen(settings.Width, settings.Height, 16, flags, settings.AntiAlias != 0, Timer);

  auto lamp = Spawn<light>(nullptr);
  lamp->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
  m->TimeScale = 1.0f;
  m->bFog = false;
  auto level = Spawn<Level>(nullptr);
  m->LevelActor = level;
  level->Mesh("selback.msh");
  m->FogColor = {0, 0, 0, 0};
  m->BackGround(m->FogColor);
  Spawn<map>(nullptr);
  myStage = Spawn<stage>(nullptr);
  m->SetTitle(world::GameTitle + " ver" + world::VersionID);
  lamp->bHidden = false;
  test_::EnterMode(world::GAME_TITLE);
  m->OnPostRender = PostRender;
  m->OnKeyControl = KeyControl;
  m->OnCamera = CamFunc;
}

// The loop's frame cap, at the cap the frame before chose. A match, the
// demonstration and the ending wait between a frame's drawing and its
// showing, so frames are shown at even times; the title and the menus wait
// after showing, which costs an idle title less.
namespace {
FrameCap loopCap;
int loopFps = 0;
bool waitBeforeShow = false;

void WaitForSlot() {
  if (waitBeforeShow) loopCap.Wait(platform::Get(), loopFps);
}
}  // namespace

LoopEnd Loop() {
  platform::Platform& os = platform::Get();
  loopCap = FrameCap();
  // When a key was last down or the screen last changed, for the still title's cap.
  double active = os.Seconds();
  int lastMode = -1, lastCursor = -1;
  loopFps = CapFor(Actor::M->Mode, options::Number("FrameCap"));
  waitBeforeShow = !IsMenu(Actor::M->Mode);
  Actor::M->OnBeforeShow = WaitForSlot;
  struct Unhook {
    ~Unhook() {
      if (Actor::M) Actor::M->OnBeforeShow = nullptr;
    }
  } unhook;
  for (;;) {
    int type = 0;
    if (os.PollEvent(&type)) {
      if (type == platform::kEventQuit) return LoopEnd::Quit;
      continue;  // drain every pending event before the next frame
    }
    if (Actor::M->bQuit) return LoopEnd::Quit;
    if (os.FramesExhausted()) return LoopEnd::Frames;
    os.BeginFrame();
    // While the world is paused the loop only drains events, so the window
    // keeps answering; the first frame after the pause steps the world
    // through the paused time, at most six steps, as after any stall.
    if (Paused()) {
      os.Delay(1);  // nothing to draw: do not spin
      continue;
    }
    Actor::M->Tick();
    const uint8_t* keys = os.GetKeyState();
    bool held = std::any_of(keys, keys + platform::kKeyCount, [](uint8_t k) { return k != 0; });
    if (held || Actor::M->Mode != lastMode || Actor::M->TitleCursor != lastCursor) active = os.Seconds();
    lastMode = Actor::M->Mode;
    lastCursor = Actor::M->TitleCursor;
    loopFps = CapFor(Actor::M->Mode, options::Number("FrameCap"), os.Seconds() - active);
    waitBeforeShow = !IsMenu(Actor::M->Mode);
    if (!waitBeforeShow) loopCap.Wait(os, loopFps);
  }
}

int Main(const std::vector<std::string>& args, LoopEnd* why, const std::function<void()>& afterStartUp) {
  LoopEnd end = LoopEnd::Error;
  try {
    unit::BuildTable();  // the vehicle table and the unlock markers, before the entry
    ClearPause();
    StartUp(args);
    if (afterStartUp) afterStartUp();
    end = Loop();
  } catch (const platform::NoDisplay& e) {
    std::fprintf(stderr, "wobble-racer: no display to open a window on (SDL: %s)\n", e.what());
  } catch (const std::exception& e) {
    std::printf("Error: %s\n", e.what());
    std::fflush(stdout);
  }
  markers::Retry();  // the last chance for an unlock still pending
  if (why) *why = end;
  platform::Get().Quit();
  return 1;
}

}  // namespace test_
