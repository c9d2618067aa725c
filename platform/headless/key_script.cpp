// Parsing of key scripts and SDL 1.2 key names.
#include "platform/headless/key_script.h"

#include <charconv>
#include <sstream>

#include "platform/gamepad.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Turns script text into a list of KeyEvents in one pass. ParseKeyScript strips the comment from
// each line, splits it into fields, reads the frame prefix and the verb, then looks up the key
// with KeyCodeFromName or hands the line to ParsePad. The helpers signal failure by false, -1 or a
// non-empty message, and ParseKeyScript adds the line number. Events stay in the order of the
// text, not sorted by frame, and reach the caller only once the whole script has parsed.
struct NamedKey {
  const char* name;
  int code;
};

// Matched whole and in lower case only. A key with no entry, such as the keypad's Enter, is
// written by its code (271).
constexpr NamedKey kNamedKeys[] = {
    {"backspace", key::Backspace}, {"return", key::Return}, {"escape", key::Escape}, {"space", key::Space},
    {"up", key::Up},               {"down", key::Down},     {"right", key::Right},   {"left", key::Left},
    {"f1", key::F1},               {"f2", key::F1 + 1},     {"f3", key::F1 + 2},     {"f4", key::F1 + 3},
    {"f5", key::F1 + 4},           {"f6", key::F1 + 5},     {"f7", key::F1 + 6},     {"f8", key::F1 + 7},
    {"f9", key::F1 + 8},           {"f10", key::F1 + 9},    {"f11", key::F1 + 10},   {"f12", key::F12},
    {"f13", key::F1 + 12},         {"f14", key::F1 + 13},   {"f15", key::F1 + 14},
};

struct NamedHat {
  const char* name;
  uint8_t bits;
};

constexpr NamedHat kHatNames[] = {
    {"up", kHatUp}, {"down", kHatDown}, {"left", kHatLeft}, {"right", kHatRight},
};

bool AllDigits(const std::string& s) {
  // Refusing the empty string makes a bare "@" or "outcome+" a bad frame number and a lone "-" a
  // bad axis value.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Non-negative decimal without sign; false on anything else or overflow.
bool ParseDecimal(const std::string& s, int64_t* value) {
  if (!AllDigits(s)) return false;
  // from_chars would take a minus sign, so AllDigits has to run first. A number too big for
  // int64_t comes back as an error in ec.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      if (!field.empty()) fields.push_back(std::move(field));
      // A moved-from string has no guaranteed content, so it is cleared before the next field is
      // gathered.
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

// A d-pad position: "centre" or directions joined with '+'.
bool ParseHat(const std::string& text, uint8_t* bits) {
  if (text == "centre" || text == "center") {
    *bits = 0;
    return true;
  }
  uint8_t result = 0;
  size_t start = 0;
  // The test is <= so that an empty last part is still looked at: "up+" has size 3 and start
  // reaches 3, which gives the part "" and a refusal. Empty text fails the same way, while
  // "up+left" ends the loop with start at 8, past its size of 7.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string::npos) plus = text.size();
    const std::string part = text.substr(start, plus - start);
    bool known = false;
    for (const NamedHat& hat : kHatNames) {
      if (part != hat.name) continue;
      if (result & hat.bits) return false;  // named twice
      result |= hat.bits;
      known = true;
    }
    if (!known) return false;
    start = plus + 1;
  }
  *bits = result;
  return true;
}

// An axis position: optional minus sign, then digits, within -32768..32767.
bool ParseAxis(const std::string& text, int* value) {
  bool negative = !text.empty() && text[0] == '-';
  int64_t magnitude = 0;
  if (!ParseDecimal(negative ? text.substr(1) : text, &magnitude)) return false;
  // The negative side reaches one further, as in a signed 16-bit number: "-32768" passes and
  // "32768" does not.
  if (magnitude > (negative ? 32768 : 32767)) return false;
  *value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

// The words after "pad": "button N down|up", "axis N VALUE" or "hat DIR".
std::string ParsePad(const std::vector<std::string>& fields, KeyEvent* event) {
  if (fields.size() < 3) return "missing button, axis or hat after pad";
  const std::string& what = fields[2];
  // Counts the frame and the verb too: "5 pad hat up" has 4 fields, "5 pad button 3 down" has 5.
  // An unknown word also gets 5 here, but is refused before the count is used.
  size_t want = what == "hat" ? 4 : 5;
  if (what != "button" && what != "axis" && what != "hat")
    return "unknown pad part '" + what + "' (want button, axis or hat)";
  if (fields.size() < want) return "missing value after pad " + what;
  if (fields.size() > want) return "unexpected '" + fields[want] + "' after pad " + what;
  if (what == "hat") {
    uint8_t bits = 0;
    if (!ParseHat(fields[3], &bits)) return "bad d-pad direction '" + fields[3] + "'";
    event->kind = KeyEvent::PadHat;
    event->value = bits;
    return "";
  }
  int64_t index = 0;
  int limit = what == "button" ? 32 : 16;
  // ParseDecimal takes no sign, so index cannot be negative and only the upper bound needs a test.
  if (!ParseDecimal(fields[3], &index) || index >= limit)
    return "pad " + what + " number '" + fields[3] + "' out of range 0.." + std::to_string(limit - 1);
  event->index = static_cast<int>(index);
  if (what == "button") {
    if (fields[4] != "down" && fields[4] != "up") return "pad button wants down or up, not '" + fields[4] + "'";
    event->kind = KeyEvent::PadButton;
    event->value = fields[4] == "down" ? 1 : 0;
  } else {
    if (!ParseAxis(fields[4], &event->value)) return "pad axis value '" + fields[4] + "' not in -32768..32767";
    event->kind = KeyEvent::PadAxis;
  }
  return "";
}

}  // namespace

int KeyCodeFromName(const std::string& name) {
  // Single characters are settled before decimal codes are tried, so "5" is the digit key (code
  // 53) while "05" falls through to ParseDecimal and gives code 5.
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= '0' && c <= '9') return c;
    return -1;
  }
  if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
    return key::Pad0 + (name[2] - '0');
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
  // Returns false so that a caller can write "return fail(...)". It captures lineNumber by
  // reference and therefore names the line being read at the time of the call.
  auto fail = [&](const std::string& why) {
    if (error) *error = "key script line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the text.
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) continue;

    KeyEvent event;
    std::string frame = fields[0];
    // rfind with position 0 tests only the start of the string. "outcome+30" loses its 8-character
    // prefix and leaves "30"; the messages quote fields[0], which still has the prefix.
    if (frame.rfind("outcome+", 0) == 0) {
      event.afterOutcome = true;
      frame.erase(0, 8);
    } else if (frame.rfind('@', 0) == 0) {
      event.atWorldTime = true;
      frame.erase(0, 1);
    }
    if (!ParseDecimal(frame, &event.frame)) return fail("bad frame number '" + fields[0] + "'");
    if (fields.size() < 2) return fail("missing verb after the frame number");
    const std::string& verb = fields[1];
    if (verb == "quit") {
      // Only the "@" form is refused; "outcome+N quit" is accepted.
      if (event.atWorldTime) return fail("quit is by frame, not by world time");
      if (fields.size() > 2) return fail("unexpected '" + fields[2] + "' after quit");
      event.kind = KeyEvent::Quit;
    } else if (verb == "down" || verb == "up") {
      if (fields.size() < 3) return fail("missing key after " + verb);
      if (fields.size() > 3) return fail("unexpected '" + fields[3] + "' after the key");
      event.kind = verb == "down" ? KeyEvent::Down : KeyEvent::Up;
      event.key = KeyCodeFromName(fields[2]);
      // KeyCodeFromName gives -1 both for an unknown word and for a code that is too large; the
      // digits test tells them apart, so "400" gets the message with the range.
      if (event.key < 0 && AllDigits(fields[2]))
        return fail("key code " + fields[2] + " out of range 0.." + std::to_string(kKeyCount - 1));
      if (event.key < 0) return fail("unknown key '" + fields[2] + "'");
    } else if (verb == "pad") {
      std::string why = ParsePad(fields, &event);
      if (!why.empty()) return fail(why);
    } else {
      return fail("unknown verb '" + verb + "' (want down, up, quit or pad)");
    }
    events.push_back(event);
  }
  // With a null out the script is only checked. A script without events succeeds and leaves *out
  // empty.
  if (out) *out = std::move(events);
  return true;
}

}  // namespace platform
