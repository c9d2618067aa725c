// The Easy driver decides as the computer driver does and then softens it.
#include "battle/driver_easy.h"

#include <algorithm>
#include <cmath>

#include "battle/combat.h"
#include "battle/driver_ground.h"
#include "battle/driver_hard.h"
#include "core/registry.h"
#include "arena/map.h"

namespace driver_easy {

namespace {

using driver_ground::Ground;
using driver_ground::kPi;

// The angle off the player's heading where this driver comes round to:
// the first straight ahead, the others to alternate sides.
float OwnSide(const unit& self) {
  int i = self.EnemyIndex;
  return i == 0 ? 0 : (i % 2 ? 1.0f : -1.0f) * kSideStep * static_cast<float>((i + 1) / 2);
}

// True when a vehicle of self's own team is close ahead of it and they are
// closing: a bump there sends one of them flying into the player.
bool MateAhead(const unit& self) {
  Vector heading = Ground(self.Rotation.toVect()).unit();
  for (const auto& a : Actor::M->Actors) {
    if (a.get() == &self || !IsA<unit>(a.get()) || !combat::SameTeam(&self, a.get())) continue;
    const unit& mate = static_cast<const unit&>(*a);
    Vector apart = Ground(mate.Location - self.Location);
    float d = apart.vsize();
    if (d < kMateRoom && d > 0 && vector::Dot(apart, heading) > d * 0.3f &&
        vector::Dot(Ground(self.Velocity - mate.Velocity), apart) > 0)
      return true;
  }
  return false;
}

// True while self waits its turn at a distance: a driver that has begun to
// fight the player fights on until it is wrecked, and while fewer than
// kFighters fight, the nearest of the waiting ones joins in.
bool WaitsItsTurn(const unit& self, const unit& target, DriverMemory* memory) {
  if (memory->Fighting) return false;
  float mine = (self.Location - target.Location).vsize();
  int fighting = 0, nearer = 0;
  for (const auto& a : Actor::M->Actors) {
    if (a.get() == &self || !IsA<enemyunit>(a.get()) || !combat::SameTeam(&self, a.get())) continue;
    const enemyunit& mate = static_cast<const enemyunit&>(*a);
    if (mate.Life <= 0) continue;
    if (mate.Memory.Fighting) {
      fighting++;
      continue;
    }
    float theirs = (mate.Location - target.Location).vsize();
    if (theirs < mine || (theirs == mine && mate.EnemyIndex < self.EnemyIndex)) nearer++;
  }
  memory->Fighting = fighting + nearer < kFighters;
  return !memory->Fighting;
}

// True when no other driver of self's team is left in the fight.
bool LastOfTeam(const unit& self) {
  for (Actor* a : ClassList<enemyunit>()) {
    if (a == &self || !combat::SameTeam(&self, a)) continue;
    if (static_cast<const enemyunit*>(a)->Life > 0) return false;
  }
  return true;
}

}  // namespace

Growth ForStage(int place) {
  // The first arena has one driver, the second two, the third and fourth
  // three (two of them fighting at once), the last one again on the widest
  // arena: each stage hits the player harder than the first, so the drivers
  // of the crowded arenas are each built and fire a little softer.
  static const Growth kGrowth[kStages] = {
      {kStrengthShare, 0.35f, 0.75f, 0.5f},
      {1.0f, 0.33f, 0.8f, 0.55f},
      {0.45f, 0.3f, 0.8f, 0.55f},
      {0.8f, 0.5f, 0.8f, 0.55f},
      {1.2f, 0.3f, 0.9f, 0.65f},
  };
  return kGrowth[std::clamp(place, 1, kStages) - 1];
}

bool OnPlayersScreen(const unit& self, const unit& player) {
  Vector d = Ground(self.Location - player.Location);
  float dist = d.vsize();
  if (dist > kSeenDistance) return false;
  if (dist < 1) return true;
  return vector::Dot(d * (1 / dist), Ground(player.Rotation.toVect()).unit()) > kSeenCone;
}

Controls Decide(unit& self, const unit& target, DriverMemory* memory, const Growth& growth) {
  Vector before = self.Rotation.toVect();
  Controls c = enemyunit::Decide(self, target);
  float dist = (self.Location - target.Location).vsize();
  float myAim = vector::Dot((target.Location - self.Location).unit(), before);

  // Only kFighters drivers fight the player at once; the others wait their
  // turn at a distance. Nearby but out of the player's sight, a fighter
  // comes round in front of the player: an Easy driver fights where it can
  // be seen.
  Vector goal = target.Location;
  bool waiting = WaitsItsTurn(self, target, memory);
  bool seen = OnPlayersScreen(self, target);
  bool comingRound = !waiting && !seen && dist < kComeRound;
  // The last driver left far from the player for long closes in.
  bool last = LastOfTeam(self);
  memory->FarTime = last && dist > kFar ? memory->FarTime + self.DeltaTime : 0;
  if (memory->FarTime > kFarSeconds && !memory->Closing) {
    memory->Closing = true;
    memory->Closest = dist;
    memory->StallTime = 0;
  }
  // Closing in, it keeps the nearest it has come; no headway for long, it
  // is held off.
  if (memory->Closing && dist < memory->Closest - kHeadway) {
    memory->Closest = dist;
    memory->StallTime = 0;
  } else if (memory->Closing) {
    memory->StallTime += self.DeltaTime;
  }
  // Held off (a wall between them), it backs away a moment and tries again.
  if (memory->Closing && memory->StallTime > kStallSeconds) {
    memory->BackTime = kBackSeconds;
    memory->Closest = dist;
    memory->StallTime = 0;
  }
  memory->BackTime = std::max(memory->BackTime - self.DeltaTime, 0.0f);
  if (!last || seen || dist < kClosedIn) {
    memory->Closing = false;
    memory->BackTime = 0;
  }
  bool closingIn = memory->Closing && !waiting;
  if (closingIn) comingRound = false;
  // Chased round and round, it stands and lets the player come.
  memory->StandTime = seen || waiting ? 0 : std::max(memory->StandTime - self.DeltaTime, 0.0f);
  memory->RoundTime = comingRound && memory->StandTime == 0 ? memory->RoundTime + self.DeltaTime : 0;
  if (memory->RoundTime > kRoundSeconds) {
    memory->StandTime = kStandSeconds;
    memory->RoundTime = 0;
  }
  bool standing = comingRound && memory->StandTime > 0;
  if (standing) comingRound = false;
  if (comingRound) {
    // Round the player at kFrontDistance, a step of the way at a time, each
    // driver toward its own side of the player's sights so that they do not
    // meet there; passing the player, it keeps its distance.
    Vector ahead = Ground(target.Rotation.toVect()).unit();
    Vector from = Ground(self.Location - target.Location);
    float bearing = std::remainder(
        std::atan2(driver_ground::Side(ahead, from), vector::Dot(ahead, from)) - OwnSide(self), 2 * kPi);
    float toward = bearing - std::copysign(std::min(std::fabs(bearing), kRoundStep), bearing) + OwnSide(self);
    goal = target.Location + driver_ground::Turn(ahead, toward) * kFrontDistance;
    if (dist < kPassClear) goal = goal + Ground(self.Location - target.Location).unit() * ((kPassClear - dist) * 2);
    c.Forward = true;
    c.Back = false;
  }
  // In the player's sight it settles on the player's line of fire: it drives
  // to the spot, stops there and turns to face the player, backing up a
  // little to turn since turning needs speed. Waiting its turn, it does the
  // same at its place kWaitDistance from the player.
  bool settling = !waiting && !comingRound && !closingIn && dist < kComeRound;
  bool turnInPlace = false;
  if (settling || waiting) {
    Vector spot = settling ? target.Location + Ground(target.Rotation.toVect()).unit() * kSettleDistance
                           : target.Location + Ground(self.Location - target.Location).unit() * kWaitDistance;
    Vector toSpot = Ground(spot - self.Location);
    float spotDist = toSpot.vsize();
    memory->Settled = standing || spotDist < (memory->Settled ? kSettledLeaves : kSettledWithin);
    if (!memory->Settled) {
      // Round the walls on the way, as the Hard driver steers.
      Vector way = driver_hard::ClearHeading(self, toSpot * (1 / std::max(spotDist, 1.0f)), Iterate<map>().get());
      goal = self.Location + way * spotDist;
      float spotAim = vector::Dot(way, Ground(before).unit());
      // A spot near and behind it: it backs round until it faces the spot.
      turnInPlace = spotAim < 0.3f && spotDist < kFrontDistance;
      c.Forward = !turnInPlace && self.Speed < spotDist * kSettleSlowing + 2;
      c.Back = turnInPlace || self.Speed > spotDist * kSettleSlowing + 4;
    } else {
      turnInPlace = myAim < 0.97f;
      c.Forward = false;
      c.Back = turnInPlace || self.Speed > 5;
    }
    c.Boost = false;
  } else {
    memory->Settled = false;
  }
  // Closing in, it makes for the player's line of fire at full speed.
  bool backing = closingIn && memory->BackTime > 0;
  if (closingIn) {
    goal = target.Location + Ground(target.Rotation.toVect()).unit() * kSettleDistance;
    c.Forward = !backing;
    c.Back = backing;
    c.Boost = false;
  }
  // Far from the player (or closing in) it steers round the walls on its
  // way, as the Hard driver does, instead of pinning itself against one.
  if (!settling && !waiting && !comingRound && (closingIn || dist > kComeRound)) {
    Vector toGoal = Ground(goal - self.Location);
    float goalDist = toGoal.vsize();
    if (goalDist > 1) {
      Vector way = driver_hard::ClearHeading(self, toGoal * (1 / goalDist), Iterate<map>().get());
      goal = self.Location + way * goalDist;
    }
  }
  // The computer driver's easing toward the goal, at half its rate; coming
  // round or turning in place, backing up turns it toward the goal too.
  float rate = self.DeltaTime * (comingRound || turnInPlace || backing ? std::fabs(self.Speed) : self.Speed) * 0.01f *
               self.Handling * (closingIn ? 1 : growth.TurnShare);
  self.Rotation = (before + (goal - self.Location).unit() * rate).unit().toRot();

  memory->FireHold = memory->FireHold > self.DeltaTime ? memory->FireHold - self.DeltaTime : 0;
  if (c.Fire && (waiting || memory->FireHold > 0 || !seen)) c.Fire = false;
  if (waiting) c.Trap = false;
  if (c.Fire && self.ShotWait == 0) memory->FireHold = growth.ShotPause;
  // No dash at a distant player; a boost only to get away from one right behind.
  if (c.Boost && !(dist < 256 && myAim < -0.6f)) c.Boost = false;
  if (c.Trap && !(dist < 160 && myAim < -0.8f)) c.Trap = false;
  // No ramming: when its course would meet the player within a short while,
  // or it faces a player close by, it slows down instead.
  Vector apart = Ground(target.Location - self.Location);
  Vector closing = Ground(self.Velocity - target.Velocity);
  float soon = vector::Dot(closing, closing) > 0
                   ? std::clamp(vector::Dot(apart, closing) / vector::Dot(closing, closing), 0.0f, kKeepAwaySeconds)
                   : 0;
  // Settling, it stands off only from a course that closes on the player, so
  // that standing near the player never holds it there.
  bool onCollision = (apart - closing * soon).vsize() < kMissBy && (!settling || vector::Dot(apart, closing) > 0);
  // Coming round, it lets the player nearer before it backs off.
  bool facingClose = dist < (comingRound ? kKeepAway * 0.6f : kKeepAway) && myAim > 0.7f;
  if ((onCollision || facingClose) && self.BoostTime <= 4) {
    c.Forward = false;
    c.Back = self.Speed > 5 || facingClose;  // backs away from one it faces
  }
  // It gives a team-mate close ahead room.
  if (c.Forward && MateAhead(self) && self.BoostTime <= 4) {
    c.Forward = false;
    c.Back = self.Speed > 5;
  }
  // It never fights flat out; it may hurry to come round.
  if (c.Forward && !comingRound && !closingIn && dist < kComeRound && self.Speed > self.TopSpeed * growth.TopShare &&
      self.BoostTime <= 4)
    c.Forward = false;
  return c;
}

}  // namespace driver_easy
