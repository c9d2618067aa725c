// Reading and writing the players' keys.
#include "shell/settings/controls_file.h"

#include <cstdio>

#include "battle/controls.h"
#include "platform/key_names.h"
#include "platform/lines.h"
#include "shell/settings/ini.h"
#include "shell/settings/options.h"

namespace controls_file {

namespace {

// Whether a line of the section is one of the keys written anew.
bool Ours(const std::string& key) {
  for (int p = 1; p <= 2; p++)
    for (int a = 0; a < 7; a++)
      if (key == KeyName(p, a)) return true;
  return false;
}

}  // namespace

std::string KeyName(int player, int action) {
  return "P" + std::to_string(player) + controls::kActions[action].Key;
}

void Load(const Ini& ini) {
  // The defaults go in force first, so each early return below leaves a complete set of keys.
  controls::ResetKeys();
  const Ini::Section* section = ini.Find("Controls");
  if (!section) return;
  int codes[2][7];
  for (int p = 1; p <= 2; p++)
    for (int a = 0; a < 7; a++) {
      const controls::KeySet& defaults = controls::kPlayerKeys[p - 1];
      int& code = codes[p - 1][a];
      code = defaults.*controls::kActions[a].Field;
      std::string name = KeyName(p, a);
      auto pair = section->find(name);
      // A missing key keeps the default put in code above. The message below relies on FromName
      // leaving code alone when it fails, since it names that code as the key in use.
      if (pair == section->end() || platform::key::FromName(pair->second, &code)) continue;
      std::fprintf(stderr, "wobble-racer: %s line %d: Controls %s=%s is not a key the game knows; using %s\n",
                   options::FileName().c_str(), ini.Line("Controls", name), name.c_str(),
                   text::Quoted(pair->second).c_str(), platform::key::Name(code).c_str());
      std::fflush(stderr);
    }
  // One key drives one action: a file that gives a key to two keeps the defaults.
  for (int i = 0; i < 14; i++)
    for (int j = i + 1; j < 14; j++) {
      // Both players' actions form one run of fourteen: i / 7 is the player from 0 and i % 7 the
      // action, so 9 is player 2's action 2. Defaults filled in above take part, so a changed key
      // can clash with an unchanged one.
      if (codes[i / 7][i % 7] != codes[j / 7][j % 7]) continue;
      std::fprintf(stderr, "wobble-racer: %s: Controls %s and %s are both %s; using the default keys\n",
                   options::FileName().c_str(), KeyName(i / 7 + 1, i % 7).c_str(),
                   KeyName(j / 7 + 1, j % 7).c_str(), platform::key::Name(codes[i / 7][i % 7]).c_str());
      std::fflush(stderr);
      // Nothing from the file is bound yet, so one clash drops all its keys, not just the two.
      return;
    }
  for (int p = 1; p <= 2; p++)
    for (int a = 0; a < 7; a++) controls::Bind(p, a, codes[p - 1][a]);
}

std::string Rewrite(const std::string& text) {
  std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string out, section, others;
  for (const std::string& line : text::SplitLines(text)) {
    if (!line.empty() && line.front() == '[' && line.back() == ']') section = line;
    if (section != "[Controls]") {
      out += line + eol;
      continue;
    }
    // Drops the header, written again below, and the old key lines. A line without "=" is compared
    // whole.
    if (line == section || Ours(line.substr(0, line.find('=')))) continue;
    others += line + eol;
  }
  // The section moves to the end of the text, and is added there when the file had none.
  out += "[Controls]" + eol;
  for (int p = 1; p <= 2; p++)
    for (int a = 0; a < 7; a++)
      out += KeyName(p, a) + "=" + platform::key::Name(controls::KeysOf(p).*controls::kActions[a].Field) + eol;
  return out + others;
}

}  // namespace controls_file
