// The frame cap on a clock finer than a millisecond: frames come exactly a
// slot apart (8.33 ms at 120, not 8 or 9), a late frame starts the count
// afresh instead of being followed by a burst, no cap never sleeps, and the
// menus and the title keep to 60 frames a second whatever the cap.
#include <gtest/gtest.h>

#include <vector>

#include "core/world.h"
#include "platform/headless/headless_platform.h"
#include "shell/app/frame_cap.h"

namespace {

// A clock the test moves, and the sleeps asked of it (each one moves it).
class SteppedClock : public platform::HeadlessPlatform {
 public:
  double Seconds() override { return now; }
  void SleepUntil(double seconds) override {
    sleeps.push_back(seconds - now);
    if (seconds > now) now = seconds;
  }
  double now = 10;
  std::vector<double> sleeps;
};

TEST(FrameCapTest, FramesComeASlotApartWhateverTheyCost) {
  struct Case {
    int fps;
    double workMs;  // each frame's own time
    double intervalMs;
  };
  for (const Case& c : {Case{60, 2, 1000.0 / 60}, Case{120, 2, 1000.0 / 120}, Case{120, 7.9, 1000.0 / 120},
                        Case{144, 0.3, 1000.0 / 144}}) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, frames of " + std::to_string(c.workMs) + " ms");
    SteppedClock os;
    test_::FrameCap cap;
    std::vector<double> ends;
    for (int i = 0; i < 200; i++) {
      os.now += c.workMs / 1000;
      cap.Wait(os, c.fps);
      ends.push_back(os.now);
    }
    for (size_t i = 2; i < ends.size(); i++) EXPECT_NEAR((ends[i] - ends[i - 1]) * 1000, c.intervalMs, 1e-6);
  }
}

TEST(FrameCapTest, ALateFrameStartsAfreshAndNoCapNeverSleeps) {
  SteppedClock os;
  test_::FrameCap cap;
  for (int i = 0; i < 10; i++) {
    os.now += 0.002;
    cap.Wait(os, 60);
  }
  os.now += 0.1;  // a stall
  size_t before = os.sleeps.size();
  cap.Wait(os, 60);
  double after = os.now;
  os.now += 0.002;
  cap.Wait(os, 60);
  // The next frames keep a whole slot each: no burst to catch up.
  EXPECT_NEAR((os.now - after) * 1000, 1000.0 / 60, 1e-6);
  EXPECT_GT(os.sleeps.size(), before);
  // A frame 3 ms over its slot gets a whole slot after it; one a
  // millisecond over keeps the count: no sleep, and the next slot ends
  // where the count says.
  double slot = 1.0 / 60;
  os.now += slot + 0.003;
  double over = os.now;
  cap.Wait(os, 60);
  EXPECT_NEAR((os.now - over) * 1000, 1000.0 / 60, 1e-6);
  os.now += slot + 0.001;
  over = os.now;
  cap.Wait(os, 60);
  EXPECT_EQ(os.now, over);
  os.now += 0.002;
  cap.Wait(os, 60);
  EXPECT_NEAR((os.now - over) * 1000, 1000.0 / 60 - 1, 1e-6);
  size_t slept = os.sleeps.size();
  for (int i = 0; i < 10; i++) {
    os.now += 0.001;
    cap.Wait(os, 0);
  }
  EXPECT_EQ(os.sleeps.size(), slept);
}

TEST(FrameCapTest, MenusAndTheTitleKeepToSixty) {
  struct Case {
    int mode, chosen, cap;
  };
  const Case cases[] = {
      {world::GAME_TITLE, 120, 60},   {world::GAME_TITLE, 0, 60},     {world::GAME_TITLE, 144, 60},
      {world::GAME_SELECT, 120, 60},  {world::GAME_NET, 0, 60},       {world::GAME_OPTIONS, 144, 60},
      {world::GAME_SELECT2, 120, 60}, {world::GAME_TITLE, 30, 30},    {world::GAME_PLAY, 120, 120},
      {world::GAME_PLAY, 0, 0},       {world::GAME_PLAY, 144, 144},   {world::GAME_END, 120, 120},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_::CapFor(c.mode, c.chosen), c.cap) << "mode " << c.mode << ", cap " << c.chosen;
}

// The title left alone shows the same picture: after a still second it is
// drawn a few times a second, whatever the player's cap; other screens and
// a title just touched keep their caps.
TEST(FrameCapTest, AStillTitleIsDrawnAFewTimesASecond) {
  struct Case {
    int mode, chosen;
    double still;
    int cap;
  };
  const Case cases[] = {
      {world::GAME_TITLE, 120, 0, 60},    {world::GAME_TITLE, 120, 0.5, 60}, {world::GAME_TITLE, 120, 1, 30},
      {world::GAME_TITLE, 0, 30, 30},     {world::GAME_TITLE, 10, 5, 10},    {world::GAME_SELECT, 120, 5, 60},
      {world::GAME_OPTIONS, 0, 5, 60},    {world::GAME_PLAY, 120, 5, 120},   {world::GAME_PLAY, 0, 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_::CapFor(c.mode, c.chosen, c.still), c.cap)
        << "mode " << c.mode << ", cap " << c.chosen << ", still " << c.still << " s";
}

}  // namespace
