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

constexpr float kStep = 0.016f, kSpeed = 900, kRadius = 800;

struct Truth {
  Vector at, velocity;
  float yaw;
};

// The sender's vehicle at time t: a circle round the origin.
Truth At(float t) {
  float a = t * kSpeed / kRadius;
  Vector at{kRadius * std::sin(a), 0, kRadius * std::cos(a)};
  Vector velocity{kSpeed * std::cos(a), 0, -kSpeed * std::sin(a)};
  return {at, velocity, std::atan2(velocity.X, velocity.Z) * 65536 / 6.2831853f};
}

struct Figures {
  float median = 0, p95 = 0, rawMedian = 0, jump = 0, step = 0;
};

// Records every `every` seconds, `delay` one way with +-`jitter`, every
// `lose`-th lost (0: none); 20 s of world steps.
Figures Play(float every, float delay, float jitter, int lose) {
  struct InFlight {
    float arrives;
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
  for (float t = 0, nextSend = 0; t < 20; t += kStep) {
    if (t >= nextSend) {
      nextSend += every;
      noise = noise * 1664525u + 1013904223u;
      float j = jitter * (static_cast<float>(noise >> 8) / 16777216.0f * 2 - 1);
      if (lose == 0 || ++sent % lose != 0) flight.push_back({t + delay + j, At(t)});
    }
    // The newest record that has arrived wins.
    for (auto it = flight.begin(); it != flight.end();) {
      if (it->arrives > t) {
        ++it;
        continue;
      }
      sim = it->state.at, velocity = it->state.velocity, yaw = it->state.yaw;
      pose.Took(yaw, delay);
      EXPECT_EQ(sim, it->state.at) << "the simulated vehicle is what the record says";
      any = true;
      it = flight.erase(it);
    }
    pose.Step(kStep, sim, velocity, yaw, nullptr);
    sim += velocity * kStep;  // coasting
    if (!any || t < 1) continue;
    Vector drawn = pose.Location(sim), truth = At(t + kStep).at;
    errors.push_back((drawn - truth).vsize());
    raw.push_back((sim - truth).vsize());
    if (errors.size() > 1) r.jump = std::max(r.jump, (drawn - lastDrawn).vsize());
    lastDrawn = drawn;
  }
  r.step = kSpeed * kStep;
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
    float every, delay, jitter;
    int lose;
    float median, p95;
  } cases[] = {
      {"every step, 25 ms each way", 0.016f, 0.025f, 0.005f, 0, 10, 35},
      {"every step, 25 ms, one in five lost", 0.016f, 0.025f, 0.005f, 5, 10, 35},
      {"ping-pong at 100 ms", 0.1f, 0.05f, 0.01f, 0, 25, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figures r = Play(c.every, c.delay, c.jitter, c.lose);
    EXPECT_LE(r.median, c.median);
    EXPECT_LE(r.p95, c.p95);
    EXPECT_LT(r.median, r.rawMedian) << "closer than the coasting copy";
    EXPECT_LE(r.jump, 1.5f * r.step) << "no one-frame jump beyond 1.5 times the owner's step";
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

}  // namespace
