// The fuzz targets' shared working directory and off-screen world.
#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/unit.h"
#include "core/actor.h"
#include "platform/files.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/registry.h"
#include "math/vector.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"
#include "stage/stage.h"

namespace fuzz {

namespace {

// Sets up the fuzz process's surroundings on demand and holds them in these globals until exit.
// Put goes through WorkDir, so writing an input creates the directory if needed, while World has
// WorkDir link the game folders before it spawns the actors kept in gKeep. Stage, ClearActors and
// Frame build nothing themselves, so World must have run first. A missing game folder or a failed
// input write aborts the process.
std::string gDir;
// Never destroyed: tearing the GL context down while the process exits can
// hang in Mesa's worker threads.
platform::HeadlessPlatform* gPlatform = nullptr;
std::vector<std::shared_ptr<Actor>> gKeep;

void RemoveDir() {
  if (!gDir.empty()) {
    std::error_code ignored;
    // remove_all deletes the links to the game folders, not the folders behind them, and the error
    // code keeps a failure from throwing during exit.
    std::filesystem::remove_all(gDir, ignored);
  }
}

}  // namespace

const std::string& WorkDir(bool game) {
  if (gDir.empty()) {
    // In memory where there is such a folder: every input is written as a file.
    char pattern[] = "/dev/shm/wobble-fuzz-XXXXXX";
    // The /tmp pattern is the shorter one, so it fits the array, which must be writable because
    // mkdtemp replaces the X's in place.
    if (!std::filesystem::is_directory("/dev/shm")) std::strcpy(pattern, "/tmp/wobble-fuzz-XXXXXX");
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::abort();
    }
    gDir = pattern;
    std::atexit(RemoveDir);
    std::filesystem::current_path(gDir);
  }
  // Tracked apart from gDir, since a Put may have made the directory before World asks for the
  // links.
  static bool linked = false;
  if (game && !linked) {
    linked = true;
    for (const char* folder : {"mesh", "tex", "hud", "font", "Anim", "sound", "stage"}) {
      std::filesystem::path from = std::filesystem::path(WR_GAME_DIR) / folder;
      if (!std::filesystem::exists(from)) {
        std::fprintf(stderr, "fuzz: %s is missing; bake the game first\n", from.c_str());
        std::abort();
      }
      std::filesystem::create_directory_symlink(from, std::filesystem::path(gDir) / folder);
    }
  }
  return gDir;
}

std::string Put(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(WorkDir()) / name;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  if (!files::WriteWhole(path.string(), bytes)) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

std::string Put(const std::string& name, const uint8_t* data, size_t size) {
  return Put(name, std::string(reinterpret_cast<const char*>(data), size));
}

void World() {
  if (gPlatform) return;
  WorkDir(true);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // One thread draws: the screen is tiny, and no worker threads need ending.
  setenv("LP_NUM_THREADS", "0", 0);
  unit::BuildTable();
  // A fixed seed makes the random draws repeat from run to run, and a later SeedFromClock leaves
  // it alone.
  vector::Seed(1);
  gPlatform = new platform::HeadlessPlatform(16);
  platform::Set(gPlatform);
  mother::Create();
  subs::SetGLScreen(64, 48, 16, 0, false, test_::Timer);
  Mother* m = Actor::M;
  m->TimeScale = 1.0f;
  auto lamp = Spawn<light>(nullptr);
  lamp->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
  auto level = Spawn<Level>(nullptr);
  m->LevelActor = level;
  // Stage reads index 2, so the stage actor has to stay third.
  gKeep = {lamp, level, Spawn<stage>(nullptr)};
}

std::shared_ptr<stage> Stage() { return std::static_pointer_cast<stage>(gKeep.at(2)); }

void ClearActors() {
  Mother* m = Actor::M;
  m->DeadIndices.clear();
  // Actors are matched by pointer, so another light or Level spawned by an input is still removed.
  std::erase_if(m->Actors, [](const std::shared_ptr<Actor>& a) {
    for (const auto& keep : gKeep)
      if (a == keep) return false;
    return true;
  });
}

void Frame() {
  gPlatform->BeginFrame();
  Actor::M->Tick();
}

}  // namespace fuzz
