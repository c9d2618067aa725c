// Parsing of key scripts and SDL 1.2 key names.
#include "platform/headless/key_script.h"

#include <charconv>
#include <sstream>

#include "platform/platform.h"

namespace platform {

namespace {

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"backspace", 8}, {"return", 13}, {"escape", 27}, {"space", 32},
    {"up", 273},      {"down", 274},  {"right", 275}, {"left", 276},
};

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Non-negative decimal without sign; false on anything else or overflow.
bool ParseDecimal(const std::string& s, int64_t* value) {
  if (!AllDigits(s)) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

}  // namespace

int KeyCodeFromName(const std::string& name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= '0' && c <= '9') return c;
    return -1;
  }
  if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
    return 256 + (name[2] - '0');
  for (const NamedKey& key : kNamedKeys)
    if (name == key.name) return key.code;
  int64_t code = 0;
  if (ParseDecimal(name, &code) && code < kKeyCount) return static_cast<int>(code);
  return -1;
}

bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>* out, std::string* error) {
  std::vector<KeyEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "key script line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) continue;

    KeyEvent event;
    if (!ParseDecimal(fields[0], &event.frame)) return fail("bad frame number '" + fields[0] + "'");
    if (fields.size() < 2) return fail("missing verb after the frame number");
    const std::string& verb = fields[1];
    if (verb == "quit") {
      if (fields.size() > 2) return fail("unexpected '" + fields[2] + "' after quit");
      event.kind = KeyEvent::Quit;
    } else if (verb == "down" || verb == "up") {
      if (fields.size() < 3) return fail("missing key after " + verb);
      if (fields.size() > 3) return fail("unexpected '" + fields[3] + "' after the key");
      event.kind = verb == "down" ? KeyEvent::Down : KeyEvent::Up;
      event.key = KeyCodeFromName(fields[2]);
      if (event.key < 0 && AllDigits(fields[2]))
        return fail("key code " + fields[2] + " out of range 0.." + std::to_string(kKeyCount - 1));
      if (event.key < 0) return fail("unknown key '" + fields[2] + "'");
    } else {
      return fail("unknown verb '" + verb + "' (want down, up or quit)");
    }
    events.push_back(event);
  }
  if (out) *out = std::move(events);
  return true;
}

}  // namespace platform
