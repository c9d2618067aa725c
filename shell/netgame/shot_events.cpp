// The shots of the step exchange.
#include "shell/netgame/shot_events.h"

#include <algorithm>
#include <cmath>

#include "battle/combat.h"
#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "core/mother.h"
#include "core/registry.h"

namespace shot_events {

namespace {

constexpr size_t kKept = netplay::StepRecord::MostShots;
constexpr size_t kStrikesKept = netplay::StepRecord::MostStrikes;
constexpr size_t kFlownKept = 8;
constexpr size_t kPlaces = 64;  // world steps of our vehicle's places, about a second

// Ours: the latest shots fired and the latest strikes seen, oldest first.
netplay::ShotEvent gFired[kKept];
size_t gFiredCount = 0;
uint32_t gNextId = 1;
uint32_t gStruck[kStrikesKept];
size_t gStruckCount = 0;

// Theirs: the shots flown here (and when they were fired, on our clock).
struct Flown {
  netplay::ShotEvent Event;
  float FiredAt = 0;  // seconds of our world clock
};
Flown gFlown[kFlownKept];
size_t gFlownNext = 0;
uint32_t gLastTaken = 0, gLastStrike = 0;

// Where our vehicle was, step by step.
struct Place {
  float At = -1;  // seconds of our world clock; negative: none
  Vector Location;
};
Place gPlaces[kPlaces];
size_t gPlaceNext = 0;

float Now() { return static_cast<float>(Actor::M->WorldUs) / 1e6f; }
uint32_t WorldMs() { return static_cast<uint32_t>(Actor::M->WorldUs / 1000); }
float SpeedOf(const netplay::ShotEvent& e) { return shot::Speed * (e.Large ? 0.4f : 1.0f); }

template <class T, size_t N>
void Keep(T (&ring)[N], size_t& count, const T& value) {
  if (count == N) {
    std::copy(ring + 1, ring + N, ring);
    count--;
  }
  ring[count++] = value;
}

// The shot's way over the time it is moved on passes this close to the
// vehicle: where along it (0..1) it comes closest.
float Closest(const Vector& from, const Vector& way, const Vector& at) {
  float length2 = vector::Dot(way, way);
  if (length2 <= 0) return 0;
  return std::clamp(vector::Dot(at - from, way) / length2, 0.0f, 1.0f);
}

// The shot passed our vehicle as the shooter saw it: at some step, the
// shot one-way delay later was near where our vehicle was then.
bool PassedUs(const Flown& f, float rewind, float reach) {
  Vector heading = f.Event.Heading.toVect();
  float speed = SpeedOf(f.Event), now = Now();
  for (const Place& p : gPlaces) {
    if (p.At < 0 || p.At > now) continue;
    float flying = p.At + rewind - f.FiredAt;
    if (flying < -0.05f || flying > 3) continue;
    Vector shotAt = f.Event.At + heading * (speed * std::max(flying, 0.0f));
    if ((shotAt - p.Location).vsize() <= reach) return true;
  }
  return false;
}

void TakeStrike(uint32_t id, float oneWay, myunit& me) {
  const Flown* f = nullptr;
  for (const Flown& candidate : gFlown)
    if (candidate.Event.Id == id) f = &candidate;
  if (!f || me.bDying || me.Life <= 0) return;
  float reach = shot::Radius + me.CollisionRadius + kSlack;
  if (!PassedUs(*f, std::clamp(oneWay, 0.0f, kBudget), reach)) return;
  Vector push = f->Event.Heading.toVect() * SpeedOf(f->Event);
  push.Y = 0;
  me.Velocity += push * shot::HitPush;
  combat::ShakeIfLocal(&me, 0.3f);
  combat::Damage(me, shot::HitDamage);
  combat::CountShotHit(me);
}

}  // namespace

void BeginMatch() {
  gFiredCount = gStruckCount = 0;
  gNextId = 1;
  gLastTaken = gLastStrike = 0;
  for (Flown& f : gFlown) f = Flown{};
  for (Place& p : gPlaces) p = Place{};
}

void Fired(shot& s) {
  const Actor* owner = s.Owner.get();
  if (!IsA<myunit>(owner) || static_cast<const unit*>(owner)->Team != Actor::M->PlayerSide) return;
  netplay::ShotEvent e;
  e.Id = s.EventId = gNextId++;
  e.WorldMs = WorldMs();
  e.At = s.Location;
  e.Heading = s.Rotation;
  e.Large = IsA<shot2>(&s) ? 1 : 0;
  Keep(gFired, gFiredCount, e);
}

void Struck(shot& s, unit& victim) {
  if (s.EventId != 0 && IsA<netunit>(&victim)) Keep(gStruck, gStruckCount, s.EventId);
}

void Remember() {
  auto me = Iterate<myunit>();
  if (!me) return;
  gPlaces[gPlaceNext] = {Now(), me->Location};
  gPlaceNext = (gPlaceNext + 1) % kPlaces;
}

void Fill(netplay::StepRecord& out) {
  out.Shots = static_cast<uint8_t>(gFiredCount);
  std::copy(gFired, gFired + gFiredCount, out.Shot.begin());
  out.Strikes = static_cast<uint8_t>(gStruckCount);
  std::copy(gStruck, gStruck + gStruckCount, out.Struck.begin());
}

void Take(const netplay::StepRecord& in, float oneWay, netunit& remote) {
  auto me = Iterate<myunit>();
  for (size_t i = 0; i < in.Shots; i++) {
    const netplay::ShotEvent& e = in.Shot[i];
    if (e.Id <= gLastTaken) continue;
    gLastTaken = e.Id;
    float age = static_cast<float>(static_cast<int32_t>(in.WorldMs - e.WorldMs)) / 1000 + oneWay;
    gFlown[gFlownNext] = {e, Now() - std::max(age, 0.0f)};
    gFlownNext = (gFlownNext + 1) % kFlownKept;
    if (age > kOldest || remote.bDying) continue;
    std::shared_ptr<shot> s = e.Large ? std::static_pointer_cast<shot>(Spawn<shot2>(&remote)) : Spawn<shot>(&remote);
    Vector heading = e.Heading.toVect();
    Vector way = heading * (SpeedOf(e) * std::clamp(age, 0.0f, kBudget));
    // Moved on by its age, but no further than where it meets our vehicle
    // on the way: it sparks there, as it struck on the shooter's side.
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
  for (size_t i = 0; i < in.Strikes; i++) {
    uint32_t id = in.Struck[i];
    if (id <= gLastStrike) continue;
    gLastStrike = id;
    if (me) TakeStrike(id, oneWay, *me);
  }
}

}  // namespace shot_events
