// The stage actor, which builds an arena from a stage file, and the map
// actor, which keeps vehicles and shots inside the arena.
#pragma once

#include "core/actor.h"

class map : public Actor {};

class stage : public Actor {};
