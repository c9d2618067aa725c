// Nothing on the overlay covers anything: every screen a player meets, at
// 640 x 480 and at 1280 x 720, and each half of a shared screen in a match
// (together and versus), through the headless runner's --texts boxes. Each
// text lies inside its view's 2D layer and over no other text of that view;
// in a match none lies over the view's radar or the player's own vehicle's
// usual place (low in the middle, where the match camera holds it).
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

Rect RectOf(const json::Value& box) {
  const auto& b = box.items;
  if (b.size() < 4) return {0, 0, 0, 0};
  return {static_cast<float>(b[0].num), static_cast<float>(b[1].num), static_cast<float>(b[2].num),
          static_cast<float>(b[3].num)};
}

struct Item {
  std::string text;
  Rect box;
  int view;
};

class OverlayLayoutTest : public GameDirTest {
 protected:
  // The frame's texts with their boxes and views, and each view's layer.
  static std::vector<Item> Items(const std::string& file, int frame, std::vector<Rect>* layers) {
    std::vector<Item> items;
    auto lines = Trace(file);
    EXPECT_GT(lines.size(), static_cast<size_t>(frame));
    if (lines.size() <= static_cast<size_t>(frame)) return items;
    const json::Value& line = lines[static_cast<size_t>(frame)];
    EXPECT_EQ(line["texts"].items.size(), line["boxes"].items.size());
    EXPECT_EQ(line["texts"].items.size(), line["views"].items.size());
    for (size_t i = 0; i < line["texts"].items.size() && i < line["boxes"].items.size() &&
                       i < line["views"].items.size();
         i++)
      items.push_back(
          {line["texts"].items[i].str, RectOf(line["boxes"].items[i]), static_cast<int>(line["views"].items[i].num)});
    for (const auto& l : line["layers"].items) layers->push_back(RectOf(l));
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
      // Two players on one machine: each half's overlay on its own layer.
      {"together, first secs", {}, "--players 2 --mode together --stage stage03.stg", 100, true},
      {"together, later", {}, "--players 2 --mode together --stage stage03.stg", 700, true},
      {"together, paused", {"100 down p", "101 up p"}, "--players 2 --mode together --stage stage02.stg", 110, true},
      {"together, give up?", {"100 down escape", "101 up escape"}, "--players 2 --mode together --stage stage02.stg",
       110, true},
      {"together, game over", {}, "--players 2 --mode together --stage stage02.stg --wreck-at 100:1,100:2", 420, true},
      {"versus, first secs", {}, "--players 2 --mode versus", 100, true},
      {"versus, round won", {}, "--players 2 --mode versus --wreck-at 100:2", 200, true},
      {"versus, paused", {"100 down p", "101 up p"}, "--players 2 --mode versus", 110, true},
      {"versus, match won", {}, "--players 2 --mode versus --wreck-at 100:2,420:2,740:2", 1200, true},
  };
  const char* sizes[] = {"640x480", "1280x720"};
  std::printf("%-22s %-9s %4s %5s  %s\n", "screen", "size", "view", "texts", "result");
  for (const Screen& s : screens) {
    for (const char* size : sizes) {
      SCOPED_TRACE(testing::Message() << s.name << " at " << size);
      Keys("k.keys", s.keys);
      std::filesystem::remove("WR.ini");
      Run run = Runner(std::string("--seed 1 --size ") + size + " --frames " + std::to_string(s.frame + 1) +
                       " --keys k.keys --texts t.jsonl " + s.args);
      ASSERT_EQ(run.status, 0) << run.err;
      std::vector<Rect> layers;
      auto items = Items("t.jsonl", s.frame, &layers);
      bool shared = std::string(s.args).find("--players 2") != std::string::npos;
      ASSERT_EQ(layers.size(), shared ? 2u : 1u);
      for (size_t view = 0; view < layers.size(); view++) {
        const Rect& layer = layers[view];
        // A half's layer is as wide as the half: 2 x 4:3 at 640 x 480 and
        // 2 x 16:9 at 1280 x 720, and 320 units tall.
        if (shared) {
          float aspect = std::string(size) == "640x480" ? 640.0f / 240 : 1280.0f / 360;
          EXPECT_NEAR(layer.w / layer.h, aspect, 0.01f) << "view " << view;
          EXPECT_NEAR(layer.h, 320, 0.5f) << "view " << view;
        }
        subs::Layer as{layer.x, layer.y, layer.x + layer.w, layer.y + layer.h, shared, static_cast<int>(view)};
        const auto square = overlay::radar::SquareOn(as);
        const Rect radar{square.Left, square.Top, square.Side, square.Side};
        // The vehicle keeps its share of the view's height (the camera's
        // field of view is the same in any view).
        float k = layer.h / 480;
        const Rect vehicle{-60 * k, 90 * k, 120 * k, 85 * k};
        int faults = 0, count = 0;
        for (size_t i = 0; i < items.size(); i++) {
          const auto& [text, box, in] = items[i];
          if (in != static_cast<int>(view)) continue;
          count++;
          if (text.empty() || box.w <= 0) continue;
          if (!box.Inside(layer.x, layer.y, layer.x + layer.w, layer.y + layer.h)) {
            ADD_FAILURE() << "\"" << text << "\" runs off view " << view;
            faults++;
          }
          if (s.match && (box.Overlaps(radar) || box.Overlaps(vehicle))) {
            ADD_FAILURE() << "\"" << text << "\" covers the radar or the player's vehicle in view " << view;
            faults++;
          }
          for (size_t j = i + 1; j < items.size(); j++) {
            if (items[j].view != in || items[j].text.empty() || !box.Overlaps(items[j].box)) continue;
            ADD_FAILURE() << "\"" << text << "\" covers \"" << items[j].text << "\" in view " << view;
            faults++;
          }
        }
        EXPECT_GT(count, 0) << "view " << view << " wrote nothing";
        std::printf("%-22s %-9s %4zu %5d  %s\n", s.name, size, view, count, faults ? "OVERLAP" : "ok");
      }
    }
  }
}

}  // namespace
