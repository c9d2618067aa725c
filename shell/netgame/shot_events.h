// Shots as events in the step exchange. The shooter's side sends every shot
// its player's vehicle fires (where, which way, its world clock) in each
// record that follows, the latest four, so a lost datagram loses none. The
// target's side flies that very shot from where it was fired, moved on by
// its age (the time since it was fired on the shooter's side, the one-way
// delay included) up to kBudget, so both sides test the same shot against
// nearly the same place of the target; a shot older than kOldest is past
// seeing and is not flown. The other player's vehicle fires no shot of its
// own from its keys then.
// Whether a shot struck is what the shooter saw: its side sends the ids of
// its shots it saw strike (the latest four, in every record). Damage is
// still the owner's: the target's side takes the hit when that word comes,
// if the shot's way passed its vehicle where it was when the shooter saw
// it (its own place the one-way delay earlier, at most kBudget; within
// kSlack), and the shooter sees the life in the records. The shot flown
// here only sparks where it meets the vehicle, so no hit is counted that
// the shooter did not see.
#pragma once

#include "shell/netgame/step_exchange.h"

class netunit;
class shot;
class unit;

namespace shot_events {

constexpr float kBudget = 0.15f;  // seconds a shot is moved on at most
constexpr float kOldest = 0.5f;   // seconds after which a shot is not flown
constexpr float kSlack = 60;      // units a strike may be off the place it is checked against

// A new match: no shot fired or taken yet.
void BeginMatch();
// Every shot once it is aimed (shot::OnFired); only the local player's
// vehicle's count, and are numbered.
void Fired(shot& s);
// A shot striking a vehicle (shot::OnStruck): ours striking the other's.
void Struck(shot& s, unit& victim);
// Once a world step: where our vehicle is, for the strikes to come.
void Remember();
// The latest shots fired and strikes seen into the record.
void Fill(netplay::StepRecord& out);
// The other side's shots in its newest record; those not yet flown fly
// here, owned by its vehicle; then the strikes it saw, each taken once.
// `oneWay` is the one-way delay in seconds.
void Take(const netplay::StepRecord& in, float oneWay, netunit& remote);

}  // namespace shot_events
