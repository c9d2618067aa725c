// Notices: what went wrong (or right at last) with a file the player cares
// about, said on standard error and shown on screen for a few seconds,
// whatever the mode: a save that failed and why, an unlock saved late.
#pragma once

#include <cstdint>
#include <string>

namespace notice {

inline constexpr uint32_t kShowMs = 6000;

// Writes "wobble-racer: TEXT" on standard error and shows TEXT from now
// for kShowMs of the platform's clock (a newer notice takes its place).
void Say(const std::string& text);
// The notice to show now, or empty once its time is up.
const std::string& Current();
void Clear();

}  // namespace notice
