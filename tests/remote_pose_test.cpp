// The other player's vehicle as drawn: a vehicle driving a circle at 900
// units a second sends its state over a link with a set delay, jitter and
// loss (deterministic); the simulated copy takes each record as it is and
// coasts, the drawn one must stay close to the truth without jumping, and
// never be drawn beyond a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/remote_pose.h"
#include "core/registry.h"
#include "arena/map.h"
#include "tests/world_fixture.h"

namespace {

float Flat(const Vector& v) { return std::hypot(v.X, v.Z); }

constexpr float kStep = 0.016f, kSpeed = 900, kRadius = 800;

struct Truth {
  Vector at, velocity;
  float yaw;
};

// The sender's vehicle at time t: a circle round the origin.
Truth Circle(float t) {
  float a = t * kSpeed / kRadius;
  Vector at{kRadius * std::sin(a), 0, kRadius * std::cos(a)};
  Vector velocity{kSpeed * std::cos(a), 0, -kSpeed * std::sin(a)};
  return {at, velocity, std::atan2(velocity.X, velocity.Z) * 65536 / 6.2831853f};
}

// Scraping along a wall at x = 0 at 700 units a second: the vehicle is
// pressed into the wall and bounced off it in turns, so the velocity its
// records give flips sideways from step to step while it moves along.
// The records put it gScrapeX from the wall (above 0: a little into it).
float gScrapeX = -5;
Truth Scrape(float t) {
  bool into = static_cast<int>(std::lround(t / kStep)) % 3 != 0;
  return {{gScrapeX, 0, 700 * t - 1500}, {into ? 320.0f : -240.0f, 0, 700}, 0};
}

// Driving straight on at 700 units a second and pushed 180 units aside in
// one step at 2 s (out of an obstacle it ran into).
constexpr float kPush = 180;
Truth Pushed(float t) { return {{t >= 2 ? kPush : 0, 0, 700 * t}, {0, 0, 700}, 0}; }

struct Figures {
  float median = 0, p95 = 0, rawMedian = 0, jump = 0, step = 0, furthestX = -1e9f;
};

// Records every `every` seconds, `delay` one way with +-`jitter`, every
// `lose`-th lost (0: none), with the sender's clock or without; 20 s of
// world steps (4 s scraping a wall).
Figures Play(Truth (*at)(float), float every, float delay, float jitter, int lose, bool clocked,
             const map* arena = nullptr) {
  struct InFlight {
    float arrives, sent;
    Truth state;
  };
  std::vector<InFlight> flight;
  RemotePose pose;
  Vector sim, velocity;
  float yaw = 0;
  bool any = false;
  std::vector<float> errors, raw;
  Figures r;
  Vector lastDrawn;
  uint32_t noise = 12345;
  int sent = 0;
  float until = at == Circle ? 20 : 4;
  for (float t = 0, nextSend = 0; t < until; t += kStep) {
    if (t >= nextSend) {
      nextSend += every;
      noise = noise * 1664525u + 1013904223u;
      float j = jitter * (static_cast<float>(noise >> 8) / 16777216.0f * 2 - 1);
      if (lose == 0 || ++sent % lose != 0) flight.push_back({t + delay + j, t, at(t)});
    }
    // The newest record that has arrived wins.
    for (auto it = flight.begin(); it != flight.end();) {
      if (it->arrives > t) {
        ++it;
        continue;
      }
      sim = it->state.at, velocity = it->state.velocity, yaw = it->state.yaw;
      pose.Took(yaw, delay, sim, velocity, clocked ? std::lround(it->sent * 1000) : -1);
      EXPECT_EQ(sim, it->state.at) << "the simulated vehicle is what the record says";
      any = true;
      it = flight.erase(it);
    }
    pose.Step(kStep, sim, velocity, yaw, arena);
    sim += velocity * kStep;  // coasting
    if (!any || t < 1) continue;
    Vector drawn = pose.Location(sim), truth = at(t + kStep).at;
    errors.push_back((drawn - truth).vsize());
    raw.push_back((sim - truth).vsize());
    if (errors.size() > 1) r.jump = std::max(r.jump, (drawn - lastDrawn).vsize());
    r.furthestX = std::max(r.furthestX, drawn.X);
    lastDrawn = drawn;
  }
  r.step = Flat(at(0).velocity) * kStep;
  std::sort(errors.begin(), errors.end());
  std::sort(raw.begin(), raw.end());
  r.median = errors[errors.size() / 2];
  r.p95 = errors[errors.size() * 95 / 100];
  r.rawMedian = raw[raw.size() / 2];
  return r;
}

TEST(RemotePose, TheDrawnVehicleFollowsTheTruthSmoothly) {
  struct Case {
    const char* what;
    Truth (*at)(float);
    float every, delay, jitter;
    int lose;
    bool clocked;
    float median, p95;
  } cases[] = {
      {"every step, 25 ms each way", Circle, 0.016f, 0.025f, 0.005f, 0, true, 10, 35},
      {"every step, 25 ms, one in five lost", Circle, 0.016f, 0.025f, 0.005f, 5, true, 10, 35},
      {"every step without the sender's clock", Circle, 0.016f, 0.025f, 0.005f, 0, false, 10, 35},
      {"ping-pong at 100 ms", Circle, 0.1f, 0.05f, 0.01f, 0, false, 25, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figures r = Play(c.at, c.every, c.delay, c.jitter, c.lose, c.clocked);
    EXPECT_LE(r.median, c.median);
    EXPECT_LE(r.p95, c.p95);
    EXPECT_LT(r.median, r.rawMedian) << "closer than the coasting copy";
    EXPECT_LE(r.jump, 1.5f * r.step) << "no one-frame jump beyond 1.5 times the owner's step";
  }
}

// A record's place that moved faster than its velocity was put there, not
// driven there: the drawn vehicle follows it without running on at that
// pace.
TEST(RemotePose, APushIsNoMotion) {
  for (bool clocked : {true, false}) {
    SCOPED_TRACE(clocked ? "with the sender's clock" : "without");
    Figures r = Play(Pushed, 0.016f, 0.025f, 0.005f, 0, clocked);
    EXPECT_LE(r.median, 10);
    EXPECT_LE(r.jump, 1.5f * kPush) << "no one-frame jump beyond 1.5 times the push";
  }
}

class RemotePoseWalls : public WorldTest {};

// The drawn place runs ahead; beyond an obstacle it stops where the ground ends.
TEST_F(RemotePoseWalls, NeverDrawnThroughAWall) {
  auto arena = Spawn<map>(nullptr);
  arena->AddArea(-2000, -2000, 2000, 2000, true);
  arena->AddArea(100, -500, 300, 500, false);  // an obstacle ahead
  RemotePose toWall, open;
  Vector at{0, 0, 0};
  toWall.Took(16384, 0.2f);  // over 400 units ahead: beyond the obstacle
  toWall.Step(0.016f, at, {2000, 0, 0}, 16384, arena.get());
  Vector drawn = toWall.Location(at);
  EXPECT_TRUE(arena->OnGround(drawn.X, drawn.Z, 0)) << drawn.X;
  EXPECT_LE(drawn.X, 100);
  open.Took(0, 0.2f);
  open.Step(0.016f, at, {0, 0, 1000}, 0, arena.get());
  EXPECT_FLOAT_EQ(open.Location(at).Z, 216) << "in the open it runs ahead freely";
}

// Along a wall the drawn vehicle slides with it, neither into the wall nor
// to and fro across the way.
TEST_F(RemotePoseWalls, SlidesAlongAWallItScrapes) {
  auto arena = Spawn<map>(nullptr);
  arena->AddArea(-2000, -2000, 0, 2000, true);
  for (bool clocked : {true, false}) {
    for (float x : {-5.0f, 0.3f}) {
      SCOPED_TRACE(testing::Message() << x << (clocked ? " with" : " without") << " the sender's clock");
      gScrapeX = x;
      Figures r = Play(Scrape, 0.016f, 0.025f, 0.005f, 0, clocked, arena.get());
      EXPECT_LE(r.median, 10);
      EXPECT_LE(r.p95, 35);
      EXPECT_LE(r.jump, 1.5f * r.step) << "no one-frame jump beyond 1.5 times the owner's step";
      EXPECT_LE(r.furthestX, std::max(x, 0.0f) + 0.5f) << "never drawn further into the wall than the records put it";
    }
  }
}

}  // namespace
