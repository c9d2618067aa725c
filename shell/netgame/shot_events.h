// Shots as events in the step exchange. The shooter's side sends every shot
// its player's vehicle fires (where, which way, its world clock) in each
// record that follows, the latest four, so a lost datagram loses none. The
// target's side flies that very shot from where it was fired, moved on by
// its age (the time since it was fired on the shooter's side, the one-way
// delay included) up to kBudget, so both sides test the same shot against
// nearly the same place of the target; a shot older than kOldest is past
// seeing and is not flown. The other player's vehicle fires no shot of its
// own from its keys then. Damage is still the owner's: the target's vehicle
// loses life on its own side, and the shooter sees it in the records.
#pragma once

#include "shell/netgame/step_exchange.h"

class netunit;
class shot;

namespace shot_events {

constexpr float kBudget = 0.15f;  // seconds a shot is moved on at most
constexpr float kOldest = 0.5f;   // seconds after which a shot is not flown

// A new match: no shot fired or taken yet.
void BeginMatch();
// Every shot once it is aimed (shot::OnFired); only the local player's vehicle's count.
void Fired(const shot& s);
// The latest shots fired into the record.
void Fill(netplay::StepRecord& out);
// The other side's shots in its newest record; those not yet flown fly
// here, owned by its vehicle. `oneWay` is the one-way delay in seconds.
void Take(const netplay::StepRecord& in, float oneWay, netunit& remote);

}  // namespace shot_events
