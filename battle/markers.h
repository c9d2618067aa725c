// The unlock markers "wr.dat" and "wr2.dat": read at start-up to unlock the
// fourth and fifth vehicle, written when the ending is reached.
#pragma once

#include <string>

namespace markers {

// The start-up unlock check: 3, 4 or 5 rows, from the marker files in the
// working directory.
unsigned Check();
// The ending's unlock: raises UnitNums and writes "wr.dat" (and "wr2.dat"
// with the bonus). A marker that cannot be written is kept pending, with
// the reason said on screen and on standard error.
void Unlock(bool bonus);
// Writes the markers still pending (on every return to the title and at
// exit) and says so once they are saved. True when none is pending after.
bool Retry();
// Why a pending marker is not written yet ("wr.dat: No space left on
// device"), or empty when none is pending.
const std::string& Pending();
// Forgets what is pending (a fresh game in tests).
void ClearPending();
// Writes the eight floats of a marker so that a crash or a full disk never
// leaves a half-written file nor destroys a valid one. False on failure.
bool Write(const std::string& fileName, const float values[8]);

}  // namespace markers
