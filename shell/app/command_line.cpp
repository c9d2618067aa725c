/*
 * Turns the argument list into one action with its operand, and holds the texts for help and
 * version. Parse only decides and prints nothing: the caller acts on the result. Errors return at
 * once, while help and version are noted and reading goes on, so a bad argument after them still
 * counts.
 */
#include "shell/app/command_line.h"

#include "core/world.h"

namespace command_line {

Parsed Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      // Only the first "--" is dropped; a second one is an operand like any other.
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      // The first of --help and --version wins, as with most programs.
      if (parsed.action == Action::Play) parsed.action = Action::Help;
    } else if (options && arg == "--version") {
      if (parsed.action == Action::Play) parsed.action = Action::Version;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to be an option and becomes the operand. With "--help --foo" the
      // error wins over the help.
      return {Action::UsageError, {}, "unknown option '" + arg + "'"};
    } else if (!parsed.gameArgs.empty()) {
      return {Action::UsageError, {}, "one CONFIG.ini at most, but also '" + arg + "'"};
    } else {
      parsed.gameArgs.push_back(arg);
    }
  }
  // "--help my.ini" gives Help with no operand left.
  if (parsed.action != Action::Play) parsed.gameArgs.clear();
  return parsed;
}

// The exit status for a wrong command line is spelled out here and must agree with kUsageStatus.
std::string Help() {
  return "Usage: wobble-racer [OPTION]... [CONFIG.ini]\n"
         "A small 3D vehicle-battle game: drive one of five armed vehicles against\n"
         "computer drivers over a chain of arenas, with a friend on a split screen,\n"
         "or against a friend over a LAN.\n"
         "\n"
         "  CONFIG.ini     read and save the settings in this file instead of WR.ini\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "The installed wobble-racer runs the game in the player's own folder,\n"
         "$XDG_DATA_HOME/wobble-racer (by default ~/.local/share/wobble-racer), which\n"
         "holds WR.ini, the unlock markers wr.dat and wr2.dat and the screenshots in\n"
         "ss/. F1 in the game shows every key.\n"
         "\n"
         "Exit status: 1 when the game ends (quit or error), 2 for a wrong command\n"
         "line, 0 after --help or --version.\n"
         "\n"
         "The keys and the settings of WR.ini: man 6 wobble-racer\n";
}

std::string Version() { return "wobble-racer " + world::VersionID + "\n"; }

}  // namespace command_line
