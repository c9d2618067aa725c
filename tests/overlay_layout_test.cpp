// Nothing on the overlay covers anything: every screen a player meets, at
// 640 x 480 and at 1280 x 720, through the headless runner's --texts boxes.
// Each text lies inside the virtual screen and over no other text; in a
// match none lies over the radar or the player's own vehicle's usual place
// (low in the middle, where the match camera holds it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/hud/overlay_radar.h"
#include "shell/settings/options.h"
#include "tests/runner_fixture.h"

namespace {

struct Rect {
  float x, y, w, h;
  bool Overlaps(const Rect& o, float margin = 1) const {
    return x + margin < o.x + o.w && o.x + margin < x + w && y + margin < o.y + o.h && o.y + margin < y + h;
  }
  bool Inside(float left, float top, float right, float bottom) const {
    return x >= left - 0.5f && y >= top - 0.5f && x + w <= right + 0.5f && y + h <= bottom + 0.5f;
  }
};

class OverlayLayoutTest : public GameDirTest {
 protected:
  // The frame's texts with their boxes.
  static std::vector<std::pair<std::string, Rect>> Items(const std::string& file, int frame) {
    std::vector<std::pair<std::string, Rect>> items;
    auto lines = Trace(file);
    EXPECT_GT(lines.size(), static_cast<size_t>(frame));
    if (lines.size() <= static_cast<size_t>(frame)) return items;
    const json::Value& line = lines[static_cast<size_t>(frame)];
    EXPECT_EQ(line["texts"].items.size(), line["boxes"].items.size());
    for (size_t i = 0; i < line["texts"].items.size() && i < line["boxes"].items.size(); i++) {
      const auto& b = line["boxes"].items[i].items;
      items.push_back({line["texts"].items[i].str,
                       {static_cast<float>(b[0].num), static_cast<float>(b[1].num), static_cast<float>(b[2].num),
                        static_cast<float>(b[3].num)}});
    }
    return items;
  }
};

// From the title through the options to the controls screen, waiting for
// player 1's drive up, then X, which player 1's trap has: refused.
std::vector<std::string> ToControls() {
  std::vector<std::string> taps = {"o"};
  taps.insert(taps.end(), options::Table().size(), "down");
  taps.insert(taps.end(), {"z", "z", "x"});
  return KeyTaps(taps);
}

TEST_F(OverlayLayoutTest, NoTextCoversAnotherTheRadarOrTheVehicleOnAnyScreen) {
  struct Screen {
    const char* name;
    std::vector<std::string> keys;
    const char* args;
    int frame;
    bool match;
  };
  const Screen screens[] = {
      {"title", {}, "", 5, false},
      {"difficulty question", {"5 down z", "6 up z"}, "--first-start", 30, false},
      {"selection", {"5 down z", "6 up z"}, "", 40, false},
      {"options", {"5 down o", "6 up o"}, "", 10, false},
      {"controls, refused", ToControls(), "", 20 + 3 * static_cast<int>(options::Table().size()), false},
      {"network menu", {"5 down down", "6 up down", "8 down z", "9 up z"}, "", 20, false},
      {"match, first seconds", {}, "--stage stage03.stg", 100, true},
      {"match, later", {}, "--stage stage03.stg", 700, true},
      {"paused", {"100 down p", "101 up p"}, "--stage stage02.stg", 110, true},
      {"asked to give up", {"100 down escape", "101 up escape"}, "--stage stage02.stg", 110, true},
      {"game over, retry", {}, "--stage stage02.stg --wreck-at 100:1", 420, true},
  };
  const char* sizes[] = {"640x480", "1280x720"};
  const Rect radar{overlay::radar::kLeft, overlay::radar::kTop, overlay::radar::kSide, overlay::radar::kSide};
  const Rect vehicle{-60, 90, 120, 85};
  std::printf("%-22s %-9s %5s  %s\n", "screen", "size", "texts", "result");
  for (const Screen& s : screens) {
    for (const char* size : sizes) {
      SCOPED_TRACE(testing::Message() << s.name << " at " << size);
      Keys("k.keys", s.keys);
      std::filesystem::remove("WR.ini");
      Run run = Runner(std::string("--seed 1 --size ") + size + " --frames " + std::to_string(s.frame + 1) +
                       " --keys k.keys --texts t.jsonl " + s.args);
      ASSERT_EQ(run.status, 0) << run.err;
      auto items = Items("t.jsonl", s.frame);
      int faults = 0;
      for (size_t i = 0; i < items.size(); i++) {
        const auto& [text, box] = items[i];
        if (text.empty() || box.w <= 0) continue;
        if (!box.Inside(-320, -240, 320, 240)) {
          ADD_FAILURE() << "\"" << text << "\" runs off the screen";
          faults++;
        }
        if (s.match && (box.Overlaps(radar) || box.Overlaps(vehicle))) {
          ADD_FAILURE() << "\"" << text << "\" covers the radar or the player's vehicle";
          faults++;
        }
        for (size_t j = i + 1; j < items.size(); j++) {
          if (items[j].first.empty() || !box.Overlaps(items[j].second)) continue;
          ADD_FAILURE() << "\"" << text << "\" covers \"" << items[j].first << "\"";
          faults++;
        }
      }
      EXPECT_FALSE(items.empty());
      std::printf("%-22s %-9s %5zu  %s\n", s.name, size, items.size(), faults ? "OVERLAP" : "ok");
    }
  }
}

}  // namespace
