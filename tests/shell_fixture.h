// The game shell on a fresh world: the level and stage actors the entry
// makes, the menu sounds as long real mixer samples (so a test can tell
// which one a key played), the three music tracks told apart by their loop
// points, and a keyboard to press keys on for the key handler.
#pragma once

#include <SDL/SDL_mixer.h>

#include <cstring>
#include <set>
#include <string>

#include "battle/unit.h"
#include "core/registry.h"
#include "shell/screens/flow.h"
#include "shell/screens/give_up.h"
#include "shell/settings/options.h"
#include "shell/test_.h"
#include "core/world.h"
#include "stage/stage.h"
#include "tests/bake_fixture.h"
#include "tests/file_fixtures.h"
#include "tests/world_fixture.h"

class ShellTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    savedUnitNums_ = UnitNums;
    savedFirstStage_ = test_::FirstStage;
    UnitNums = 3;
    std::memset(test_::bef, 0, sizeof test_::bef);
    std::memset(keys_, 0, sizeof keys_);
    test_::V = {0, 1, 0};
    test_::ClearPause();
    // A player who has chosen a difficulty before: SINGLE PLAY goes straight on.
    options::MarkNamed("Difficulty");
    // Long enough to be still sounding when the test looks.
    Put("sound/move.wav", SquareWav(22050 * 20));
    Put("sound/sel.wav", SquareWav(22050 * 20));
    // One baked track under the three names; their loop-point files tell them apart.
    std::string ogg;
    ASSERT_TRUE(files::ReadWhole((BakedDir() / "sound" / "WR1.ogg").string(), &ogg));
    for (int i = 1; i <= 3; i++) {
      std::string name = "sound/WR" + std::to_string(i);
      Put(name + ".ogg", ogg);
      Put(name + ".vlp", std::to_string(i) + "\n" + std::to_string(i + 10) + "\n");
    }
    Mother* m = Actor::M;
    level_ = Spawn<Level>(nullptr);
    m->LevelActor = level_;
    test_::myStage = Spawn<stage>(nullptr);
    m->Mode = world::GAME_TITLE;
  }
  void TearDown() override {
    Mix_HaltChannel(-1);
    test_::myStage.reset();
    level_.reset();
    test_::ClearPause();
    give_up::Clear();
    options::Reset();
    UnitNums = savedUnitNums_;
    test_::FirstStage = savedFirstStage_;
    vector::Frand_Value = 10;
    WorldTest::TearDown();
  }

  // One call of the key handler with the keys held now.
  void Keys(float dt = 0.016f) { test_::KeyControl(keys_, dt); }
  void Hold(int key) { keys_[key] = 1; }
  void Release(int key) { keys_[key] = 0; }
  // Down for one call of the handler, then up again for the next one.
  void Tap(int key, float dt = 0.016f) {
    Hold(key);
    Keys(dt);
    Release(key);
    Keys(dt);
  }

  // The menu sounds playing now, by name; then silence for the next look.
  std::set<std::string> Heard() {
    std::set<std::string> heard;
    for (const char* name : {"move.wav", "sel.wav"}) {
      Sound* s = mother::LoadSound(name);
      for (int ch = 0; ch < MIX_CHANNELS; ch++)
        if (s && s->Chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == s->Chunk) heard.insert(name);
    }
    Mix_HaltChannel(-1);
    return heard;
  }

  // Which of the three tracks plays: 1, 2 or 3; 0 for none.
  static int Track() {
    Mother* m = Actor::M;
    if (!m->Music) return 0;
    return static_cast<int>(m->MusicLoopStart);
  }

  uint8_t keys_[platform::kKeyCount];
  std::shared_ptr<Level> level_;
  unsigned savedUnitNums_ = 3;
  std::string savedFirstStage_;
};

// Key codes of the windowing library.
namespace key {
constexpr int Backspace = 8, Escape = 27, C = 99, X = 120, Z = 122;
constexpr int Up = 273, Down = 274, Right = 275, Left = 276;
constexpr int Digit(int d) { return 48 + d; }
constexpr int Pad(int d) { return 256 + d; }
}  // namespace key
