// libFuzzer target for the configuration file: the bytes as WR.ini, read by
// the game's own Ini and converted by config::Read. Any file either gives
// six settings or fails with std::runtime_error; a value it accepts must
// read back as the same whole number it was written as.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz/support.h"
#include "shell/settings/config.h"
#include "shell/settings/ini.h"

namespace {

// The number the text spells, by a second, independent reading.
bool SameNumber(const std::string& text, int64_t value) {
  size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (at == text.size()) return false;
  int64_t magnitude = 0;
  for (size_t i = at; i < text.size(); i++) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 4294967295LL) return false;
  }
  return (text[0] == '-' ? -magnitude : magnitude) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::Put("WR.ini", data, size);
  try {
    Ini ini(path);
    config::Settings s = config::Read(ini, path);
    const Ini::Section& g = ini.Sections.at("Global");
    bool same = SameNumber(g.at("Width"), s.Width) && SameNumber(g.at("Height"), s.Height) &&
                SameNumber(g.at("FullScreen"), s.FullScreen) && SameNumber(g.at("AntiAlias"), s.AntiAlias) &&
                SameNumber(g.at("ReceivePort"), s.ReceivePort) && SameNumber(g.at("SendPort"), s.SendPort);
    if (!same) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
