// The names a player reads for the key codes ("Up", "Z", "Space", "Pad 3",
// "F5"), as shown on screen and written in the configuration file.
#pragma once

#include <string>

namespace platform::key {

// The key's name; a key without one is "Key N" with its code.
std::string Name(int code);
// The code of a name as Name gives it (letters in either case); false for
// anything else or a code outside the key state.
bool FromName(const std::string& name, int* code);

}  // namespace platform::key
