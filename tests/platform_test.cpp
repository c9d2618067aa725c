// Tests of the headless platform (scripted keys, stepped clock, timers,
// frame budget, off-screen GL) and of the key-script parser.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"

namespace {

using platform::HeadlessPlatform;
using platform::KeyEvent;

// ---- key script -------------------------------------------------------

struct GoodLine {
  // `text` is handed to the parser as a whole script, so the rows also show that a single line
  // needs no newline at its end.
  const char* text;
  int64_t frame;  // or world milliseconds
  KeyEvent::Kind kind;
  // Not compared for Quit rows, whose lines name no key; the 0 written there just fills the
  // column.
  int key;
  // The default lets plain frame rows leave the flag out. Rows starting with "@" set it, and their
  // `frame` is then a time rather than a frame number.
  bool atWorldTime = false;
};

TEST(KeyScript, ParsesEachFormOfLine) {
  // A lone digit means the character on that key, while a longer run of digits is a decimal key
  // code: "0" gives 48 and "9" gives 57, but "08" gives 8 and "000" gives 0. The 9000000000 row
  // doesn't fit in 32 bits, so it holds the frame number to a 64-bit type.
  const GoodLine cases[] = {
      {"0 down a", 0, KeyEvent::Down, 97},
      {"12 up z", 12, KeyEvent::Up, 122},
      {"3 down 0", 3, KeyEvent::Down, 48},
      {"3 down 9", 3, KeyEvent::Down, 57},
      {"4 down kp0", 4, KeyEvent::Down, 256},
      {"4 up kp9", 4, KeyEvent::Up, 265},
      {"5 down up", 5, KeyEvent::Down, 273},
      {"5 down down", 5, KeyEvent::Down, 274},
      {"5 down right", 5, KeyEvent::Down, 275},
      {"5 down left", 5, KeyEvent::Down, 276},
      {"6 down escape", 6, KeyEvent::Down, 27},
      {"6 down backspace", 6, KeyEvent::Down, 8},
      {"6 down return", 6, KeyEvent::Down, 13},
      {"6 down space", 6, KeyEvent::Down, 32},
      {"7 down 322", 7, KeyEvent::Down, 322},
      {"7 down 10", 7, KeyEvent::Down, 10},
      {"7 down 08", 7, KeyEvent::Down, 8},
      {"7 down 000", 7, KeyEvent::Down, 0},
      {"9000000000 quit", 9000000000LL, KeyEvent::Quit, 0},
      {"  \t8   down\t\tspace  ", 8, KeyEvent::Down, 32},
      {"8 up space # let go", 8, KeyEvent::Up, 32},
      {"8 up space#let go", 8, KeyEvent::Up, 32},
      {"8 quit\r", 8, KeyEvent::Quit, 0},
      {"@1200 down z", 1200, KeyEvent::Down, 122, true},
      {"@0 up left", 0, KeyEvent::Up, 276, true},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<KeyEvent> events;
    std::string error;
    // ASSERT rather than EXPECT, here and on the size, because the checks below index events[0].
    ASSERT_TRUE(platform::ParseKeyScript(c.text, &events, &error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, c.frame);
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].atWorldTime, c.atWorldTime);
    if (c.kind != KeyEvent::Quit) {
      EXPECT_EQ(events[0].key, c.key);
    }
  }
}

TEST(KeyScript, RejectsMalformedLinesNamingTheLine) {
  // Each row must fail on its own, since the lines put around it are valid. The twenty-digit frame
  // is larger than int64_t can hold and has to be refused, not wrapped or clamped. 323 is the
  // first code past the accepted range, as "7 down 322" parses in the test above.
  const char* cases[] = {
      "down a",           // no frame
      "-1 down a",        // negative frame
      "+1 down a",        // signed frame
      "1x down a",        // junk in the frame
      "99999999999999999999 down a",  // frame too large
      "5",                // no verb
      "5 press a",        // unknown verb
      "5 DOWN a",         // verbs are lower case
      "5 down",           // no key
      "5 up",             // no key
      "5 down A",         // key names are lower case
      "5 down kp10",      // no such keypad key
      "5 down enter",     // not a key name
      "5 down 323",       // code out of range
      "5 down -1",        // code out of range
      "5 down a b",       // extra word
      "5 quit now",       // extra word
      "5 up space 1",     // extra word
      "@ down a",         // no time
      "@-5 down a",       // negative time
      "@5 quit",          // the window closes by frame
  };
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    // Good lines around the bad one, so the number must come from counting.
    const std::string text = "# opening comment\n\n0 down a\n" + std::string(bad) + "\n9 up a\n";
    std::vector<KeyEvent> events = {{42, KeyEvent::Down, 1}};
    std::string error;
    EXPECT_FALSE(platform::ParseKeyScript(text, &events, &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    ASSERT_EQ(events.size(), 1u);  // left as it was
    EXPECT_EQ(events[0].frame, 42);
  }
}

TEST(KeyScript, KeepsEventsInScriptOrderAndSkipsCommentsAndBlanks) {
  // Frame 15 is listed after frame 20 on purpose: the parser must hand events back as written and
  // leave ordering by frame to whoever plays them. "10 down up" also uses "up" as a key name where
  // it is elsewhere a verb.
  const std::string text =
      "# drive forward, fire, then close the window\n"
      "\n"
      "   \t\n"
      "10 down up\n"
      "10 down space   # fire and go\n"
      "20 up space\n"
      "# trailing comment\n"
      "15 up up\n"
      "30 quit";  // no final newline
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript(text, &events, &error)) << error;
  ASSERT_EQ(events.size(), 5u);
  const std::pair<int64_t, int> expected[] = {{10, 273}, {10, 32}, {20, 32}, {15, 273}, {30, 0}};
  const KeyEvent::Kind kinds[] = {KeyEvent::Down, KeyEvent::Down, KeyEvent::Up, KeyEvent::Up,
                                  KeyEvent::Quit};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].first) << i;
    EXPECT_EQ(events[i].kind, kinds[i]) << i;
    if (kinds[i] != KeyEvent::Quit) {
      EXPECT_EQ(events[i].key, expected[i].second) << i;
    }
  }

  // `events` still holds the five from the parse above, so ending up empty shows that a successful
  // parse replaces the list instead of adding to it. A failed parse leaves it alone.
  EXPECT_TRUE(platform::ParseKeyScript("", &events, &error));
  EXPECT_TRUE(events.empty());
}

TEST(KeyScript, KeyCodeFromName) {
  // -1 stands for "no such key". It can't be confused with a real code, since those run from 0 to
  // 322. "1e2" and "-5" check that a number must be digits throughout, and " a" that the name
  // isn't trimmed here, although the script parser does skip blanks between words.
  const std::pair<const char*, int> cases[] = {
      {"a", 97},   {"m", 109},    {"z", 122},  {"0", 48},       {"9", 57},
      {"kp0", 256}, {"kp5", 261}, {"kp9", 265}, {"up", 273},     {"down", 274},
      {"right", 275}, {"left", 276}, {"escape", 27}, {"backspace", 8}, {"return", 13},
      {"space", 32}, {"322", 322}, {"42", 42},  {"00", 0},
      {"", -1},    {"323", -1},   {"A", -1},   {"kp", -1},      {"kpa", -1},
      {"esc", -1}, {" a", -1},    {"-5", -1},  {"1e2", -1},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(platform::KeyCodeFromName(name), code) << name;
}

// ---- frames, keys and quits --------------------------------------------

std::vector<KeyEvent> Script(const char* text) {
  std::vector<KeyEvent> events;
  std::string error;
  // EXPECT, because gtest's ASSERT macros return without a value and won't compile in a function
  // that returns a vector. A bad script is reported here and the test carries on with an empty
  // list.
  EXPECT_TRUE(platform::ParseKeyScript(text, &events, &error)) << error;
  return events;
}

// The game's main loop as it drives the platform: empty the event queue,
// stop on quit or when the frame budget is spent, otherwise run a frame.
// Returns, per frame run, what the frame saw of the given key.
std::vector<int> RunLoop(HeadlessPlatform& p, int key, int maxFrames = 100) {
  std::vector<int> seen;
  // `maxFrames` ends the loop when the script has no quit and the platform has no frame limit.
  for (int i = 0; i < maxFrames; ++i) {
    bool quit = false;
    int type = 0;
    // The queue is emptied even after a quit turns up, so no event is left over for a later poll.
    while (p.PollEvent(&type))
      if (type == platform::kEventQuit) quit = true;
    // Tested before BeginFrame, so a quit scripted for frame 3 lets frames 0, 1 and 2 run and the
    // result has three entries.
    if (quit || p.FramesExhausted()) break;
    p.BeginFrame();
    // Read after BeginFrame, which applies the keys scripted for that frame, so seen[i] belongs to
    // frame i.
    seen.push_back(p.GetKeyState()[key]);
  }
  return seen;
}

TEST(HeadlessFrames, ScriptedKeysLandInTheFrameTheyName) {
  HeadlessPlatform p;
  // Listed out of order; a press and release in one frame (a tap between
  // two frames) show the key held for that frame only.
  p.SetScript(Script("4 up a\n2 down a\n6 down a\n6 up a\n0 down left\n"));
  p.SetFrameLimit(8);
  // Down at 2 and up at 4 gives 1 in frames 2 and 3. The tap in frame 6 shows there and is gone in
  // frame 7.
  EXPECT_EQ(RunLoop(p, 97), (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 0}));
  // Key 276 is "left", pressed in frame 0 and not released by the script: a key stays down until
  // something lets it go.
  EXPECT_EQ(p.GetKeyState()[276], 1);
}

TEST(HeadlessFrames, EventsOfOneFrameApplyInScriptOrder) {
  // Frames listed backwards, each toggling its own key a few times; the
  // last word for even frames is "down". Long enough that an unstable
  // sort by frame would shuffle the toggles.
  std::string text;
  // Frame f uses the key 'a' + f, so frame 9 toggles "j" and frame 0 toggles "a". Six lines for
  // each of ten frames plus one more for the five even ones make 65 events.
  for (int f = 9; f >= 0; --f) {
    const std::string line = std::to_string(f) + " ";
    const std::string key(1, static_cast<char>('a' + f));
    for (int i = 0; i < 3; ++i) text += line + "down " + key + "\n" + line + "up " + key + "\n";
    if (f % 2 == 0) text += line + "down " + key + "\n";
  }
  // A frame shows its own key held either way (it went down in that
  // frame); the last word shows in the next frame.
  HeadlessPlatform p;
  p.SetScript(Script(text.c_str()));
  // One frame more than the script covers, because the final state of frame 9's key can't be seen
  // until frame 10.
  for (int f = 0; f <= 10; ++f) {
    p.BeginFrame();
    if (f < 10) {
      EXPECT_EQ(p.GetKeyState()['a' + f], 1) << f;
    }
    if (f > 0) {
      // In frame 5 this looks at "e", whose last word in frame 4 was "down", and expects 1. In
      // frame 4 it looks at "d" from frame 3, which ended on "up", and expects 0.
      EXPECT_EQ(p.GetKeyState()['a' + f - 1], (f - 1) % 2 == 0 ? 1 : 0) << f - 1;
    }
  }
}

TEST(HeadlessFrames, FrameHookSeesEachFrameNumberWithItsKeys) {
  HeadlessPlatform p;
  p.SetScript(Script("1 down space\n2 up space\n"));
  std::vector<std::pair<int64_t, int>> calls;
  // The key is read inside the hook, so the test fails if the hook runs before the frame's keys
  // are applied: frame 1 would then report 0.
  p.SetFrameHook([&](int64_t frame) { calls.emplace_back(frame, p.GetKeyState()[32]); });
  for (int i = 0; i < 4; ++i) p.BeginFrame();
  EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 0}}));
  // A count, so it is one more than the last frame number, 3.
  EXPECT_EQ(p.FramesStarted(), 4);
}

TEST(HeadlessFrames, ScriptedQuitIsSeenBeforeItsFrame) {
  // With two quits the earlier frame decides, whatever their order in the script. The last row has
  // no quit and runs until the limit of 10 set below.
  const std::pair<const char*, size_t> cases[] = {
      {"3 quit\n", 3}, {"0 quit\n", 0}, {"7 quit\n2 quit\n", 2}, {"1 down a\n", 10}};
  for (const auto& [script, framesRun] : cases) {
    SCOPED_TRACE(script);
    HeadlessPlatform p;
    p.SetScript(Script(script));
    p.SetFrameLimit(10);
    EXPECT_EQ(RunLoop(p, 97).size(), framesRun);
  }
}

TEST(HeadlessFrames, EachQuitIsReportedOnce) {
  HeadlessPlatform p;
  p.SetScript(Script("0 quit\n0 quit\n"));
  // A pushed quit joins the two scripted for frame 0. All three can be polled before any frame has
  // begun, and they are not merged into one.
  p.PushQuit();
  int type = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(p.PollEvent(&type)) << i;
    EXPECT_EQ(type, platform::kEventQuit);
  }
  EXPECT_FALSE(p.PollEvent(&type));
  // Starting the frame that the scripted quits name must not bring them up again.
  p.BeginFrame();
  EXPECT_FALSE(p.PollEvent(&type));
}

TEST(HeadlessFrames, FrameLimit) {
  // A limit of 0 runs no frame at all, while -1 means no limit, so RunLoop's own maximum of 50
  // ends that row.
  const std::pair<int64_t, size_t> cases[] = {{0, 0}, {1, 1}, {5, 5}, {-1, 50}};
  for (const auto& [limit, framesRun] : cases) {
    SCOPED_TRACE(limit);
    HeadlessPlatform p;
    p.SetFrameLimit(limit);
    EXPECT_EQ(RunLoop(p, 97, 50).size(), framesRun);
  }
}

TEST(HeadlessFrames, DirectKeysAndMouse) {
  HeadlessPlatform p;
  // SetKey shows in GetKeyState at once, with no BeginFrame in between.
  p.SetKey(273, true);
  p.SetKey(322, true);
  p.SetKey(323, true);  // out of range: ignored
  p.SetKey(-1, true);
  EXPECT_EQ(p.GetKeyState()[273], 1);
  EXPECT_EQ(p.GetKeyState()[322], 1);
  p.SetKey(273, false);
  EXPECT_EQ(p.GetKeyState()[273], 0);

  // The mouse is reported at the centre of the screen, 64 / 2 and 48 / 2, so a video mode has to
  // be set first. Starting x and y at -1 shows that both are written.
  ASSERT_NE(p.SetVideoMode(64, 48, 32, platform::kOpenGL), nullptr);
  int x = -1, y = -1;
  EXPECT_EQ(p.GetMouseState(&x, &y), 0);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 24);

  p.SetCaption("Wobble Racer");
  EXPECT_EQ(p.Caption(), "Wobble Racer");
}

// ---- clock and timers ---------------------------------------------------

TEST(HeadlessClock, StartsAtZeroAndStepsEachFrame) {
  for (uint32_t step : {16u, 10u, 1u}) {
    HeadlessPlatform p(step);
    std::vector<uint32_t> ticks;
    // The first BeginFrame leaves the clock at 0 and the later ones add a step, so with a step of
    // 16 the frames see 0, 16, 32 and 48.
    for (int i = 0; i < 4; ++i) {
      p.BeginFrame();
      ticks.push_back(p.GetTicks());
    }
    EXPECT_EQ(ticks, (std::vector<uint32_t>{0, step, 2 * step, 3 * step})) << step;
  }
  HeadlessPlatform p;
  // The clock can be moved without running a frame, and GetTicks and Now report the same time.
  p.AdvanceClock(5);
  EXPECT_EQ(p.GetTicks(), 5u);
  EXPECT_EQ(p.Now(), 5u);
}

// Counts calls and the time they were made at; returns `next` as the next
// interval (0 cancels) after `fireLimit` calls, `interval` before.
struct Counter {
  explicit Counter(HeadlessPlatform* platform) : p(platform) {}
  HeadlessPlatform* p;
  std::vector<uint32_t> calledAt;
  std::vector<uint32_t> intervalsGiven;
  // High enough that a Counter left at its defaults keeps its interval throughout these tests.
  size_t fireLimit = 1000;
  uint32_t next = 0;
  // May be shared by several Counters, to record how their calls interleave; null records nothing.
  std::vector<int>* order = nullptr;
  int id = 0;

  // Static so that it can be passed as a plain callback. `param` brings back the Counter whose
  // address was given to AddTimer, which therefore has to stay alive while the clock is moved.
  static uint32_t Tick(uint32_t interval, void* param) {
    auto* c = static_cast<Counter*>(param);
    c->calledAt.push_back(c->p->GetTicks());
    c->intervalsGiven.push_back(interval);
    if (c->order) c->order->push_back(c->id);
    // This call is already in calledAt, so with a fireLimit of 2 the first call returns `interval`
    // and the second returns `next`.
    return c->calledAt.size() >= c->fireLimit ? c->next : interval;
  }
};

TEST(HeadlessTimers, FireOncePerIntervalPassed) {
  HeadlessPlatform p;
  Counter c(&p);
  p.AdvanceClock(7);  // the first due time counts from when it is added
  ASSERT_TRUE(p.AddTimer(30, Counter::Tick, &c));
  // 7 + 29 = 36, one millisecond short of the due time of 37.
  p.AdvanceClock(29);
  EXPECT_TRUE(c.calledAt.empty());
  p.AdvanceClock(1);  // 37: exactly due
  EXPECT_EQ(c.calledAt.size(), 1u);
  // A long step makes one call for each due time it passes, rather than a single late one.
  p.AdvanceClock(100);  // 137: passes 67, 97, 127
  EXPECT_EQ(c.calledAt.size(), 4u);
  p.AdvanceClock(29);  // 166: passes 157
  EXPECT_EQ(c.calledAt.size(), 5u);
  EXPECT_EQ(c.intervalsGiven, (std::vector<uint32_t>(5, 30)));
}

TEST(HeadlessTimers, FireAsFramesAdvanceTheClock) {
  HeadlessPlatform p(10);
  Counter c(&p);
  // The next due time is counted from the last due time, not from the frame that noticed it. The
  // call due at 25 is made at clock 30; counting from 30 would put the next at 55 and show it in
  // frame 6 instead of frame 5.
  ASSERT_TRUE(p.AddTimer(25, Counter::Tick, &c));
  std::vector<size_t> countAfterFrame;
  for (int i = 0; i < 8; ++i) {
    p.BeginFrame();
    countAfterFrame.push_back(c.calledAt.size());
  }
  // Clock 0,10,...,70: due at 25 and 50 and 75 -> frames 3 and 5.
  EXPECT_EQ(countAfterFrame, (std::vector<size_t>{0, 0, 0, 1, 1, 2, 2, 2}));
}

TEST(HeadlessTimers, ReturnedIntervalIsTheNextOneAndZeroCancels) {
  HeadlessPlatform p;
  // Called at 10 and 20; the 0 returned by the second call ends it.
  Counter stops(&p);
  stops.fireLimit = 2;
  stops.next = 0;
  Counter slows(&p);
  slows.fireLimit = 1;
  slows.next = 50;
  ASSERT_TRUE(p.AddTimer(10, Counter::Tick, &stops));
  ASSERT_TRUE(p.AddTimer(10, Counter::Tick, &slows));
  p.AdvanceClock(1000);
  EXPECT_EQ(stops.calledAt.size(), 2u);
  // Due at 10, then every 50: 60, 110, ..., 960.
  EXPECT_EQ(slows.calledAt.size(), 20u);
  // The callback is handed the interval that has just run out, so the 50 returned by the first
  // call arrives with the second.
  EXPECT_EQ(slows.intervalsGiven[0], 10u);
  EXPECT_EQ(slows.intervalsGiven[1], 50u);
  // Another second passes, to show that a cancelled timer doesn't start again.
  p.AdvanceClock(1000);
  EXPECT_EQ(stops.calledAt.size(), 2u);
}

TEST(HeadlessTimers, SeveralTimersFireInTimeOrder) {
  HeadlessPlatform p;
  std::vector<int> order;
  Counter a(&p);
  a.order = &order;
  a.id = 1;
  Counter b(&p);
  b.order = &order;
  b.id = 2;
  ASSERT_TRUE(p.AddTimer(10, Counter::Tick, &a));
  ASSERT_TRUE(p.AddTimer(15, Counter::Tick, &b));
  // A single step covers all five calls, so they must be merged by due time; running one timer
  // after the other would give 1, 1, 1, 2, 2. At 30 both are due, and the one added first goes
  // first.
  p.AdvanceClock(30);  // a 10, b 15, a 20, a 30, b 30
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 1, 2}));
}

TEST(HeadlessTimers, QuitStopsThem) {
  HeadlessPlatform p;
  Counter c(&p);
  ASSERT_TRUE(p.AddTimer(10, Counter::Tick, &c));
  p.Quit();
  // Enough time for ten calls, had the timer outlived Quit.
  p.AdvanceClock(100);
  EXPECT_TRUE(c.calledAt.empty());
}

// ---- off-screen GL -------------------------------------------------------

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// gtest finds this operator through Rgba's namespace and uses it in failure messages. The casts to
// int matter because a uint8_t is streamed as a character, not a number.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

Rgba PixelAt(const uint8_t* pixels, int w, int x, int y) {
  // Rows are packed with no padding, four bytes to a pixel. For w = 64, x = 10, y = 40 the offset
  // is (40 * 64 + 10) * 4 = 10280.
  const uint8_t* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Acts on the current GL context, so a video mode must have been set. glClear obeys the scissor
// box, which the row-order test uses to paint only part of the picture.
void Clear(float r, float g, float b) {
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(HeadlessGL, ClearColourReadsBack) {
  HeadlessPlatform p;
  platform::Screen* screen = p.SetVideoMode(64, 48, 32, platform::kOpenGL);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 64);
  EXPECT_EQ(screen->h, 48);
  EXPECT_EQ(screen->flags, platform::kOpenGL);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  Clear(1.0f, 0.0f, 1.0f);
  // Swap before looking at Pixels(). The same picture is then checked by two routes, glReadPixels
  // and the platform's own copy.
  p.SwapBuffers();
  std::vector<uint8_t> read(64 * 48 * 4);
  glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  // Channels of exactly 0 or 1 become exactly 0 or 255, so the comparison needs no tolerance.
  const Rgba magenta{255, 0, 255, 255};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(PixelAt(read.data(), 64, x, y), magenta) << x << "," << y;
      ASSERT_EQ(PixelAt(p.Pixels(), 64, x, y), magenta) << x << "," << y;
    }

  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 16);
}

TEST(HeadlessGL, PixelsAreBottomRowFirst) {
  HeadlessPlatform p;
  ASSERT_NE(p.SetVideoMode(64, 48, 32, platform::kOpenGL), nullptr);
  Clear(1.0f, 0.0f, 0.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 40, 64, 8);  // the top eight rows in GL's bottom-up terms
  Clear(0.0f, 0.0f, 1.0f);
  // Scissoring is GL state that would go on limiting later clears, so it is switched off once the
  // band is painted.
  glDisable(GL_SCISSOR_TEST);
  p.SwapBuffers();
  for (int y = 0; y < 48; ++y) {
    // Rows 40 to 47 are the blue band. If the rows came top first, blue would turn up in rows 0 to
    // 7 instead.
    const Rgba want = y >= 40 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
    EXPECT_EQ(PixelAt(p.Pixels(), 64, 10, y), want) << y;
  }
}

TEST(HeadlessGL, SecondVideoModeWithAnotherSize) {
  HeadlessPlatform p;
  ASSERT_NE(p.SetVideoMode(64, 48, 32, platform::kOpenGL), nullptr);
  Clear(1.0f, 1.0f, 1.0f);
  p.SwapBuffers();

  // Narrower but taller than the first mode, so a width or height kept from before would show up
  // in the checks below.
  platform::Screen* screen = p.SetVideoMode(32, 80, 32, platform::kOpenGL);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 32);
  EXPECT_EQ(screen->h, 80);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Elements 2 and 3 are the viewport's width and height; it has to follow the new mode without
  // the caller setting it.
  EXPECT_EQ(viewport[2], 32);
  EXPECT_EQ(viewport[3], 80);

  Clear(0.0f, 1.0f, 0.0f);
  p.SwapBuffers();
  std::vector<uint8_t> read(32 * 80 * 4);
  glReadPixels(0, 0, 32, 80, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  const Rgba green{0, 255, 0, 255};
  EXPECT_EQ(PixelAt(read.data(), 32, 0, 0), green);
  // The far corner is the last pixel of the buffer: (79 * 32 + 31) * 4 = 10236, the final four of
  // 10240 bytes.
  EXPECT_EQ(PixelAt(read.data(), 32, 31, 79), green);
  EXPECT_EQ(PixelAt(p.Pixels(), 32, 31, 79), green);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(HeadlessGL, SizeOverrideWins) {
  HeadlessPlatform p;
  // Set before the mode is requested; the screen then comes out as 20 by 10 although 640 by 480 is
  // asked for.
  p.SetSize(20, 10);
  platform::Screen* screen = p.SetVideoMode(640, 480, 32, platform::kOpenGL);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 20);
  EXPECT_EQ(screen->h, 10);
  int x = 0, y = 0;
  p.GetMouseState(&x, &y);
  // The centre follows the size really in use, 20 / 2 and 10 / 2, not the one requested.
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  Clear(0.0f, 0.0f, 1.0f);
  p.SwapBuffers();
  EXPECT_EQ(PixelAt(p.Pixels(), 20, 19, 9), (Rgba{0, 0, 255, 255}));

  // Zeros lift the override, so the next mode gets the size it asks for.
  p.SetSize(0, 0);
  screen = p.SetVideoMode(64, 48, 32, platform::kOpenGL);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 64);
}

TEST(HeadlessGL, BadSizeGivesNoScreen) {
  HeadlessPlatform p;
  // A zero width is refused with a null screen, and Pixels() stays null too, so a caller has to
  // check before reading either.
  EXPECT_EQ(p.SetVideoMode(0, 48, 32, platform::kOpenGL), nullptr);
  EXPECT_EQ(p.Pixels(), nullptr);
}

}  // namespace
