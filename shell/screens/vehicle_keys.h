// The keyboard of this frame as the vehicles read it: the key handler keeps
// it, so the state record says what the local vehicle does whether or not
// the keys panel shows.
#pragma once

#include <cstdint>

namespace test_ {

const uint8_t* VehicleKeys();

}  // namespace test_
