// The gamepad folded into the keyboard state: which stick, d-pad and button
// positions hold which keys, how they combine with the keyboard, the key
// script's pad lines, and the scripted pad driving the real runner's title
// menu and the player's vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "tests/runner_fixture.h"

namespace {

using platform::KeyEvent;
using platform::PadState;

constexpr int kEscape = 27, kC = 99, kX = 120, kZ = 122;
constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276;
constexpr int kPauseKey = 19, kO = 111;
const std::vector<int> kPadKeys = {kEscape, kPauseKey, kO, kC, kX, kZ, kUp, kDown, kRight, kLeft};

// The keys a fold holds, in the order of kPadKeys, as a string of the held
// keys' names, so a table row reads as what the player holds.
std::string Held(const uint8_t* keys) {
  static const std::pair<int, const char*> names[] = {{kEscape, "esc"}, {kPauseKey, "pause"}, {kO, "o"},
                                                      {kC, "c"},     {kX, "x"},
                                                      {kZ, "z"},        {kUp, "up"},   {kDown, "down"},
                                                      {kRight, "right"}, {kLeft, "left"}};
  std::string out;
  for (const auto& [key, name] : names)
    if (keys[key]) out += (out.empty() ? "" : " ") + std::string(name);
  return out;
}

PadState Pad(int x, int y, uint8_t hat, uint32_t buttons) {
  PadState p;
  p.AxisX = x;
  p.AxisY = y;
  p.Hat = hat;
  p.Buttons = buttons;
  return p;
}

TEST(GamepadFold, PadPositionsHoldTheirKeys) {
  using namespace platform;
  struct Case {
    const char* what;
    PadState pad;
    const char* held;
  };
  const Case cases[] = {
      {"nothing held", Pad(0, 0, 0, 0), ""},
      {"stick inside the dead zone", Pad(8192, -8192, 0, 0), ""},
      {"stick just past it to the right", Pad(8193, 0, 0, 0), "right"},
      {"stick just past it to the left", Pad(-8193, 0, 0, 0), "left"},
      {"stick fully up", Pad(0, -32768, 0, 0), "up"},
      {"stick fully down", Pad(0, 32767, 0, 0), "down"},
      {"stick up and to the left", Pad(-20000, -20000, 0, 0), "up left"},
      {"d-pad up", Pad(0, 0, kHatUp, 0), "up"},
      {"d-pad down and right", Pad(0, 0, kHatDown | kHatRight, 0), "down right"},
      {"d-pad left with the stick right", Pad(30000, 0, kHatLeft, 0), "right left"},
      {"first face button", Pad(0, 0, 0, 1u << kPadButtonZ), "z"},
      {"second face button", Pad(0, 0, 0, 1u << kPadButtonX), "x"},
      {"third face button", Pad(0, 0, 0, 1u << kPadButtonC), "c"},
      {"back", Pad(0, 0, 0, 1u << kPadButtonBack), "esc"},
      {"start: Z on the menus, pause in a match", Pad(0, 0, 0, 1u << kPadButtonStart), "pause"},
      {"fourth face button: options", Pad(0, 0, 0, 1u << kPadButtonY), "o"},
      {"buttons without a key", Pad(0, 0, 0, (1u << 4) | (1u << 5) | (1u << 31)), ""},
      {"fire while driving", Pad(0, -32768, 0, 1u << kPadButtonZ), "z up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t keyboard[kKeyCount] = {};
    uint8_t out[kKeyCount];
    std::memset(out, 0xAB, sizeof out);
    FoldPad(c.pad, keyboard, out);
    EXPECT_EQ(Held(out), c.held);
    int others = 0;
    for (int k = 0; k < kKeyCount; k++)
      if (out[k] && std::find(kPadKeys.begin(), kPadKeys.end(), k) == kPadKeys.end()) others++;
    EXPECT_EQ(others, 0) << "only the pad's own keys are held";
  }
}

TEST(GamepadFold, KeyboardAndPadEitherHoldsAKey) {
  using namespace platform;
  uint8_t keyboard[kKeyCount] = {};
  keyboard[kZ] = 1;
  keyboard['a'] = 1;
  keyboard[kLeft] = 1;
  uint8_t out[kKeyCount];
  // The pad holds up and Z too: Z stays held, the keyboard's own keys stay.
  FoldPad(Pad(0, -32768, 0, 1u << kPadButtonZ), keyboard, out);
  EXPECT_EQ(Held(out), "z up left");
  EXPECT_TRUE(out['a']);
  // The pad lets go: what the keyboard holds is still held.
  FoldPad(Pad(0, 0, 0, 0), keyboard, out);
  EXPECT_EQ(Held(out), "z left");
  EXPECT_TRUE(out['a']);
  // Folding in place.
  FoldPad(Pad(0, 0, kHatDown, 0), keyboard, keyboard);
  EXPECT_EQ(Held(keyboard), "z down left");
}

// Two players on one screen: which player each pad plays, and player 2's keys.
TEST(GamepadFold, OnASharedScreenEachPadPlaysItsPlayer) {
  struct Case {
    bool shared;
    int index, count, player;
  } cases[] = {
      {false, 0, 1, 1}, {false, 0, 2, 1}, {false, 1, 2, 0},  // one screen: the first pad only
      {true, 0, 1, 2},                                        // one pad: player 2
      {true, 0, 2, 1},  {true, 1, 2, 2},                      // two pads: 1 and 2
      {true, 1, 1, 0},  {true, 2, 3, 0},
  };
  for (const Case& c : cases) {
    platform::SetPadsShared(c.shared);
    EXPECT_EQ(platform::PadPlayer(c.index, c.count), c.player)
        << c.shared << " pad " << c.index << " of " << c.count;
  }
  platform::SetPadsShared(false);

  uint8_t keyboard[platform::kKeyCount] = {}, out[platform::kKeyCount];
  platform::FoldPadFor(Pad(-32768, -32768, 0, 1u << platform::kPadButtonZ | 1u << platform::kPadButtonC | 1u << platform::kPadButtonStart), 2,
                       keyboard, out);
  std::string held;
  for (int k = 0; k < platform::kKeyCount; k++)
    if (out[k]) held += std::to_string(k) + " ";
  EXPECT_EQ(held, "19 97 102 104 119 ") << "Pause, a, f, h, w: player 2's keys only";
  platform::FoldPadFor(Pad(32767, 32767, 0, 1u << platform::kPadButtonX), 0, keyboard, out);
  EXPECT_EQ(Held(out), "") << "a pad nobody plays holds nothing";
}

TEST(GamepadHeadless, PadAndKeyboardCombineInTheKeyState) {
  platform::HeadlessPlatform p;
  const uint8_t* keys = p.GetKeyState();
  p.SetKey(kZ, true);
  p.SetPadButton(platform::kPadButtonZ, true);
  p.SetPadAxis(1, -32768);
  EXPECT_EQ(Held(keys), "z up");
  p.SetKey(kZ, false);
  EXPECT_EQ(Held(keys), "z up") << "the pad still holds Z";
  p.SetPadButton(platform::kPadButtonZ, false);
  p.SetPadAxis(1, 0);
  EXPECT_EQ(Held(keys), "");
  p.SetKey(kUp, true);
  p.SetPadHat(platform::kHatUp);
  p.SetPadHat(0);
  EXPECT_EQ(Held(keys), "up") << "the d-pad letting go leaves the keyboard's key";
  // Axes other than the stick's two are ignored.
  p.SetPadAxis(2, 32767);
  p.SetPadAxis(3, -32768);
  EXPECT_EQ(Held(keys), "up");
  EXPECT_EQ(keys, p.GetKeyState()) << "one key state for the whole run";
}

TEST(GamepadHeadless, ScriptedPadLandsInTheFrameItNames) {
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript(
      "1 pad hat up+left\n2 pad hat centre\n2 pad axis 0 32767\n3 pad button 7 down\n4 pad button 7 up\n"
      "4 pad axis 0 0\n",
      &events, &error))
      << error;
  platform::HeadlessPlatform p;
  p.SetScript(events);
  std::vector<std::string> seen;
  for (int f = 0; f < 5; f++) {
    p.BeginFrame();
    seen.push_back(Held(p.GetKeyState()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "up left", "right", "pause right", ""}));
}

TEST(GamepadScript, ParsesPadLines) {
  struct Case {
    const char* text;
    KeyEvent::Kind kind;
    int index, value;
  };
  const Case cases[] = {
      {"5 pad button 0 down", KeyEvent::PadButton, 0, 1},
      {"5 pad button 31 up", KeyEvent::PadButton, 31, 0},
      {"6 pad axis 0 -32768", KeyEvent::PadAxis, 0, -32768},
      {"6 pad axis 1 32767", KeyEvent::PadAxis, 1, 32767},
      {"6 pad axis 15 0", KeyEvent::PadAxis, 15, 0},
      {"6 pad axis 1 -0", KeyEvent::PadAxis, 1, 0},
      {"7 pad hat up", KeyEvent::PadHat, 0, platform::kHatUp},
      {"7 pad hat down+right", KeyEvent::PadHat, 0, platform::kHatDown | platform::kHatRight},
      {"7 pad hat left+up # corner", KeyEvent::PadHat, 0, platform::kHatLeft | platform::kHatUp},
      {"7 pad hat centre", KeyEvent::PadHat, 0, 0},
      {"7 pad hat center", KeyEvent::PadHat, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(platform::ParseKeyScript(c.text, &events, &error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].index, c.index);
    EXPECT_EQ(events[0].value, c.value);
  }
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript("9 down f12", &events, &error)) << error;
  EXPECT_EQ(events[0].key, 293);
}

TEST(GamepadScript, RejectsMalformedPadLinesNamingTheLine) {
  const char* cases[] = {
      "5 pad",                   // nothing after pad
      "5 pad stick 0 0",         // no such part
      "5 pad button",            // no number
      "5 pad button 0",          // no down or up
      "5 pad button 32 down",    // out of range
      "5 pad button -1 down",    // out of range
      "5 pad button 0 press",    // neither down nor up
      "5 pad button 0 down 1",   // extra word
      "5 pad axis 0",            // no value
      "5 pad axis 16 0",         // out of range
      "5 pad axis 0 32768",      // beyond the range
      "5 pad axis 0 -32769",     // beyond the range
      "5 pad axis 0 +5",         // signed plus
      "5 pad axis 0 1.5",        // not whole
      "5 pad axis 0 -",          // no digits
      "5 pad hat",               // no direction
      "5 pad hat north",         // no such direction
      "5 pad hat up+",           // empty part
      "5 pad hat up+up",         // named twice
      "5 pad hat UP",            // lower case only
      "5 pad hat up down",       // extra word
  };
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    const std::string text = "0 pad hat up\n1 pad button 0 down\n\n" + std::string(bad) + "\n";
    std::vector<KeyEvent> events = {{42, KeyEvent::Down, 1}};
    std::string error;
    EXPECT_FALSE(platform::ParseKeyScript(text, &events, &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, 42);
  }
}

// The real runner with only the pad scripted.
class GamepadRunnerTest : public GameDirTest {};

TEST_F(GamepadRunnerTest, PadMovesTheTitleCursorAndChooses) {
  // Down on the d-pad moves the cursor to "network"; the first button chooses it.
  Keys("pad.keys", {"10 pad hat down", "12 pad hat centre", "20 pad button 0 down", "22 pad button 0 up"});
  Run run = Runner("--seed 1 --size 160x120 --frames 40 --keys pad.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<json::Value> lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[19]["mode"].num, 1) << "still on the title before the button";
  EXPECT_EQ(lines[20]["mode"].num, 3) << "the network menu";

  // Start on the title chooses, as Z does (it no longer quits); Back quits.
  Keys("start.keys", {"5 pad button 7 down", "6 pad button 7 up"});
  run = Runner("--seed 1 --size 160x120 --frames 40 --keys start.keys --trace s.jsonl");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Summary(run)["frames"].num, 40) << "Start must not end the game";
  lines = Trace("s.jsonl");
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[4]["mode"].num, 1);
  EXPECT_EQ(lines[5]["mode"].num, 2) << "Start chose START: the selection screen";
  Keys("back.keys", {"5 pad button 6 down"});
  run = Runner("--seed 1 --size 160x120 --frames 40 --keys back.keys");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(Summary(run)["frames"].num, 6) << "Back on the title quits, as Escape does";
}

TEST_F(GamepadRunnerTest, StickDrivesTheCarAndTheButtonFires) {
  // The vehicles are held for the first second; then the stick pushes up,
  // and later the first button fires.
  Keys("drive.keys", {"80 pad axis 1 -32768", "140 pad button 0 down"});
  Run run = Runner("--stage stage01.stg --seed 1 --size 160x120 --frames 160 --keys drive.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<json::Value> lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 160u);
  auto player = [&](int f) -> const json::Value& {
    for (const json::Value& u : lines[f]["units"].items)
      if (u["class"].str == "myunit") return u;
    ADD_FAILURE() << "no myunit in frame " << f;
    return lines[f];
  };
  ASSERT_EQ(lines[79]["started"].num, 1);
  EXPECT_EQ(player(79)["speed"].num, 0) << "nothing held yet";
  EXPECT_GT(player(130)["speed"].num, 5) << "the stick up accelerates";
  double moved = std::hypot(player(130)["x"].num - player(79)["x"].num, player(130)["z"].num - player(79)["z"].num);
  EXPECT_GT(moved, 50);
  EXPECT_EQ(lines[139]["count"]["shot"].num, 0);
  EXPECT_GT(lines[159]["count"]["shot"].num, 0) << "the first button fires";
}

TEST_F(GamepadRunnerTest, OnePadDrivesPlayerTwoOnASharedScreen) {
  Keys("drive.keys", {"80 pad axis 1 -32768"});
  Run run = Runner("--players 2 --seed 1 --size 160x120 --frames 140 --keys drive.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<json::Value> lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 140u);
  for (const json::Value& u : lines[139]["units"].items) {
    if (u["class"].str != "myunit") continue;
    SCOPED_TRACE(u["player"].num);
    if (u["player"].num == 2)
      EXPECT_GT(u["speed"].num, 5) << "the pad plays player 2";
    else
      EXPECT_EQ(u["speed"].num, 0) << "player 1 keeps the keyboard";
  }
}

}  // namespace
