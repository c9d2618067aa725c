// The unlock markers "wr.dat" and "wr2.dat": read at start-up to unlock the
// fourth and fifth vehicle, written when the ending is reached.
#pragma once

#include <string>

namespace markers {

// The start-up unlock check: 3, 4 or 5 rows, from the marker files in the
// working directory.
unsigned Check();
// The ending's unlock: writes "wr.dat" (and "wr2.dat" with the bonus) and
// raises UnitNums. A failed write goes to standard error only.
void Unlock(bool bonus);
// Writes the eight floats of a marker so that a crash or a full disk never
// leaves a half-written file nor destroys a valid one. False on failure.
bool Write(const std::string& fileName, const float values[8]);

}  // namespace markers
