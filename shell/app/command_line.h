// The game's command line: --help and --version answer and end the program
// before any window opens or any file is touched; an unknown option or a
// second operand is a usage error; what is left (at most one CONFIG.ini)
// goes on to the start-up.
#pragma once

#include <string>
#include <vector>

namespace command_line {

enum class Action { Play, Help, Version, UsageError };

struct Parsed {
  Action action = Action::Play;
  // The start-up's arguments: the CONFIG.ini operand, when one is given.
  std::vector<std::string> gameArgs;
  // For a usage error: what was wrong, in one line.
  std::string error;
};

// Reads the arguments after the program name. "--" ends the options, so a
// file whose name starts with '-' can still be named.
Parsed Parse(const std::vector<std::string>& args);

// What --help prints.
std::string Help();
// What --version prints.
std::string Version();

// The exit status of a usage error.
inline constexpr int kUsageStatus = 2;

}  // namespace command_line
