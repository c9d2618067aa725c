// The shots of the step exchange.
#include "shell/netgame/shot_events.h"

#include <algorithm>
#include <cmath>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "core/mother.h"
#include "core/registry.h"

namespace shot_events {

namespace {

constexpr size_t kKept = netplay::StepRecord::MostShots;

netplay::ShotEvent gFired[kKept];  // the latest, oldest first
size_t gFiredCount = 0;
uint32_t gNextId = 1;
uint32_t gLastTaken = 0;  // the newest id of the other side's flown

uint32_t WorldMs() { return static_cast<uint32_t>(Actor::M->WorldUs / 1000); }

// The shot's way over the time it is moved on passes this close to the
// vehicle: where along it (0..1) it comes closest.
float Closest(const Vector& from, const Vector& way, const Vector& at) {
  float length2 = vector::Dot(way, way);
  if (length2 <= 0) return 0;
  return std::clamp(vector::Dot(at - from, way) / length2, 0.0f, 1.0f);
}

}  // namespace

void BeginMatch() {
  gFiredCount = 0;
  gNextId = 1;
  gLastTaken = 0;
}

void Fired(const shot& s) {
  const Actor* owner = s.Owner.get();
  if (!IsA<myunit>(owner) || static_cast<const unit*>(owner)->Team != Actor::M->PlayerSide) return;
  if (gFiredCount == kKept) {
    std::copy(gFired + 1, gFired + kKept, gFired);
    gFiredCount--;
  }
  netplay::ShotEvent& e = gFired[gFiredCount++];
  e.Id = gNextId++;
  e.WorldMs = WorldMs();
  e.At = s.Location;
  e.Heading = s.Rotation;
  e.Large = IsA<shot2>(&s) ? 1 : 0;
}

void Fill(netplay::StepRecord& out) {
  out.Shots = static_cast<uint8_t>(gFiredCount);
  std::copy(gFired, gFired + gFiredCount, out.Shot.begin());
}

void Take(const netplay::StepRecord& in, float oneWay, netunit& remote) {
  auto me = Iterate<myunit>();
  for (size_t i = 0; i < in.Shots; i++) {
    const netplay::ShotEvent& e = in.Shot[i];
    if (e.Id <= gLastTaken) continue;
    gLastTaken = e.Id;
    float age = static_cast<float>(static_cast<int32_t>(in.WorldMs - e.WorldMs)) / 1000 + oneWay;
    if (age > kOldest || remote.bDying) continue;
    std::shared_ptr<shot> s = e.Large ? std::static_pointer_cast<shot>(Spawn<shot2>(&remote)) : Spawn<shot>(&remote);
    Vector heading = e.Heading.toVect();
    float speed = shot::Speed * (e.Large ? 0.4f : 1.0f);
    Vector way = heading * (speed * std::clamp(age, 0.0f, kBudget));
    // Moved on by its age, but no further than where it meets our vehicle
    // on the way: it strikes there at once, as it did on the shooter's side.
    float along = 1;
    if (me) {
      float t = Closest(e.At, way, me->Location);
      Vector near = e.At + way * t;
      if ((near - me->Location).vsize() < s->CollisionRadius + me->CollisionRadius) along = t;
    }
    s->bFromAfar = true;
    s->Location = e.At + way * along;
    s->Rotation = e.Heading;
    // The large shot slows to its own speed as it starts (shot2::Spawned).
    s->Velocity = heading * shot::Speed;
  }
}

}  // namespace shot_events
