// The player's options, kept in the configuration file's section Options:
// sound and music volume, full screen, the frame cap, the difficulty, the
// frame-rate counter and the radar. Each option is one row of a table (its
// key, the name the options screen shows, the values it may take as
// written in the file and as shown); adding one is adding a row. A file
// without the section, or without a key, gets the defaults; a value that
// is not one of the row's is replaced by the default with one line on
// standard error. Full screen is the Global section's FullScreen key
// itself (its meaning and format unchanged), edited in place when the
// options are saved. The section's discovery keys are the LAN's (lan.h).
#pragma once

#include <string>
#include <vector>

class Ini;

namespace options {

struct Option {
  const char* Key;                  // in the file
  const char* Label;                // on the options screen
  std::vector<std::string> Values;  // as written in the file, in screen order
  std::vector<std::string> Shown;   // as shown; empty: as written
  int Default;                      // index into Values
};

// Every option, in the options screen's order.
const std::vector<Option>& Table();
// The row of a key, or -1.
int Find(const std::string& key);

// The chosen value's index of each row, as Table() orders them.
std::vector<int>& Chosen();
// The chosen value of a key as written in the file ("120", "Normal").
const std::string& Text(const std::string& key);
// The chosen value as a whole number (0 when it is not one).
int Number(const std::string& key);
// Sets a key's value by its written form (the key is then named); false
// when it is not one of the row's.
bool Set(const std::string& key, const std::string& value);
// Every option back to its default (and none named by the file).
void Reset();

// Whether the file named the key (or the player has chosen its value since).
// A Difficulty nobody chose is not written, so that the first single play
// asks for one.
bool Named(const std::string& key);
void MarkNamed(const std::string& key);

// Reads the section Options (and FullScreen from Global) of a loaded file,
// and the players' keys from its section Controls (controls_file.h).
// A bad value is reported on standard error and the default kept.
void Load(const Ini& ini);
// The file's text with the section Options written anew from the chosen
// values and Global's FullScreen line set; everything else is kept as it is.
std::string Rewrite(const std::string& text);
// Writes the options and the players' keys into the file through a
// whole-file replace. False
// when the file cannot be read or written, or when the rewritten file would
// be larger than the game reads; WHY then says which ("No space left on
// device").
bool Save(const std::string& fileName, std::string* why = nullptr);

// The configuration file the options were read from (and are saved to).
std::string& FileName();

// The options that act at once: the mixer's volumes.
void Apply();

}  // namespace options
