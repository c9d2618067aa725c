// Both players' keys, kept in the configuration file's section Controls as
// key names ("P1Fire=Space", "P2Left=A"). A file without the section or
// without a key gets the default; a name the game does not know, or a key
// two actions would share, is replaced by the defaults with one line on
// standard error. The section is written whole whenever the options are.
#pragma once

#include <string>

class Ini;

namespace controls_file {

// The file's key of one action of player 1 or 2 ("P1Fire").
std::string KeyName(int player, int action);
// Reads the section Controls of a loaded file into the keys in force.
void Load(const Ini& ini);
// The file's text with the section Controls written anew from the keys in
// force; any other line of the section and every other section are kept.
std::string Rewrite(const std::string& text);

}  // namespace controls_file
