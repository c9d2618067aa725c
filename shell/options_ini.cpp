// Reading section Options of the configuration file.
#include "shell/options_ini.h"

#include "shell/ini.h"
#include "shell/overlay_radar.h"

namespace options {

// Reads the optional Options section into a Choices that starts at its defaults, so a missing
// section returns them unchanged; Apply then passes both values on.
Choices Read(const Ini& ini) {
  Choices c;
  auto section = ini.Sections.find("Options");
  if (section == ini.Sections.end()) return c;
  const Ini::Section& keys = section->second;
  if (auto d = keys.find("Difficulty"); d != keys.end()) difficulty::Parse(d->second, &c.Difficulty);
  if (auto r = keys.find("Radar"); r != keys.end()) {
    // Only these exact texts count; "yes" keeps true.
    if (r->second == "0") c.Radar = false;
    if (r->second == "1") c.Radar = true;
  }
  return c;
}

void Apply(const Choices& choices) {
  difficulty::Set(choices.Difficulty);
  overlay::radar::Show(choices.Radar);
}

}  // namespace options
