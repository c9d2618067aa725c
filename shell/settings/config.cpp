// Strict conversion of the configuration's six whole-number settings.
#include "shell/settings/config.h"

#include <stdexcept>
#include <string>

#include "shell/settings/ini.h"

namespace config {

static bool ParseDigits(const std::string& text, size_t start, uint64_t limit, uint64_t* out) {
  if (start >= text.size()) return false;
  uint64_t value = 0;
  for (size_t i = start; i < text.size(); i++) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return false;
  }
  *out = value;
  return true;
}

bool ParseSigned(const std::string& text, int32_t* out) {
  bool negative = !text.empty() && text[0] == '-';
  size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  uint64_t magnitude;
  if (!ParseDigits(text, start, negative ? 2147483648ull : 2147483647ull, &magnitude)) return false;
  *out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

bool ParseUnsigned(const std::string& text, uint32_t* out) {
  uint64_t value;
  if (!ParseDigits(text, 0, 4294967295ull, &value)) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

static const std::string& Value(const Ini::Section& global, const std::string& key,
                                const std::string& fileName) {
  auto it = global.find(key);
  if (it == global.end()) throw std::runtime_error(fileName + ": missing key " + key + " in section Global");
  return it->second;
}

static int32_t Signed(const Ini::Section& global, const std::string& key, const std::string& fileName) {
  int32_t v;
  const std::string& text = Value(global, key, fileName);
  if (!ParseSigned(text, &v))
    throw std::runtime_error(fileName + ": " + key + " is not a whole number: \"" + text + "\"");
  return v;
}

static uint32_t Unsigned(const Ini::Section& global, const std::string& key, const std::string& fileName) {
  uint32_t v;
  const std::string& text = Value(global, key, fileName);
  if (!ParseUnsigned(text, &v))
    throw std::runtime_error(fileName + ": " + key + " is not an unsigned whole number: \"" + text + "\"");
  return v;
}

// A TCP port: 1..65535 (0 would listen on a port the system picks).
static uint32_t Port(const Ini::Section& global, const std::string& key, const std::string& fileName) {
  uint32_t v = Unsigned(global, key, fileName);
  if (v < 1 || v > 65535)
    throw std::runtime_error(fileName + ": " + key + " is not a port from 1 to 65535: " + std::to_string(v));
  return v;
}

Settings Read(const Ini& ini, const std::string& fileName) {
  const Ini::Section* global = ini.Find("Global");
  if (!global) throw std::runtime_error(fileName + ": missing section Global");
  const Ini::Section& g = *global;
  Settings s;
  s.Width = Signed(g, "Width", fileName);
  s.Height = Signed(g, "Height", fileName);
  s.FullScreen = Signed(g, "FullScreen", fileName);
  s.AntiAlias = Signed(g, "AntiAlias", fileName);
  s.ReceivePort = Port(g, "ReceivePort", fileName);
  s.SendPort = Port(g, "SendPort", fileName);
  return s;
}

}  // namespace config
