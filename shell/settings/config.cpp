// Strict conversion of the configuration's six whole-number settings.
#include "shell/settings/config.h"

#include <stdexcept>
#include <string>

#include "platform/lines.h"
#include "shell/settings/ini.h"

namespace config {

// Reads from start to the end of text. out is written only on success, so a caller must not use
// its number after false.
static bool ParseDigits(const std::string& text, size_t start, uint64_t limit, uint64_t* out) {
  // Catches empty text and also a lone sign: for "-" ParseSigned passes start 1, which equals the
  // size.
  if (start >= text.size()) return false;
  uint64_t value = 0;
  for (size_t i = start; i < text.size(); i++) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Testing after each digit keeps value from wrapping: it is at most limit before the next
    // step, and the largest limit used, 4294967295, times ten plus nine fits in 64 bits. A number
    // too large is refused at any length.
    if (value > limit) return false;
  }
  *out = value;
  return true;
}

bool ParseSigned(const std::string& text, int32_t* out) {
  bool negative = !text.empty() && text[0] == '-';
  size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  uint64_t magnitude;
  // The negative range reaches one further: "-2147483648" passes and "2147483648" is refused. The
  // negation below is done in 64 bits because that magnitude has no positive int32.
  if (!ParseDigits(text, start, negative ? 2147483648ull : 2147483647ull, &magnitude)) return false;
  *out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

bool ParseUnsigned(const std::string& text, uint32_t* out) {
  uint64_t value;
  // Starting at 0 makes a sign fail like any other non-digit, so "+5" is refused here though
  // ParseSigned takes it.
  if (!ParseDigits(text, 0, 4294967295ull, &value)) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

namespace {

// Where a value came from, for the messages: "WR.ini line 3: Width".
struct Where {
  // Both members are references, so a Where must not outlive the Ini and the name it was built
  // from.
  const Ini& ini;
  const std::string& fileName;
  std::string At(const std::string& key) const {
    int line = ini.Line("Global", key);
    return fileName + (line > 0 ? " line " + std::to_string(line) : "") + ": " + key;
  }
  [[noreturn]] void Fail(const std::string& key, const std::string& why) const {
    throw std::runtime_error(At(key) + " " + why);
  }
};

const std::string& Value(const Where& w, const Ini::Section& global, const std::string& key) {
  auto it = global.find(key);
  if (it == global.end()) {
    int header = w.ini.Line("Global");
    throw std::runtime_error(w.fileName + ": missing key " + key + " in section Global" +
                             (header > 0 ? " (line " + std::to_string(header) + ")" : ""));
  }
  return it->second;
}

int32_t Signed(const Where& w, const Ini::Section& global, const std::string& key) {
  int32_t v;
  const std::string& text = Value(w, global, key);
  if (!ParseSigned(text, &v)) w.Fail(key, "is not a whole number: " + text::Quoted(text));
  return v;
}

// A window side: a size a screen can have.
int32_t Side(const Where& w, const Ini::Section& global, const std::string& key, int32_t least, int32_t most) {
  int32_t v = Signed(w, global, key);
  if (v < least || v > most)
    w.Fail(key, "must be from " + std::to_string(least) + " to " + std::to_string(most) + " pixels, not " +
                    std::to_string(v));
  return v;
}

uint32_t Unsigned(const Where& w, const Ini::Section& global, const std::string& key) {
  uint32_t v;
  const std::string& text = Value(w, global, key);
  if (!ParseUnsigned(text, &v)) w.Fail(key, "is not an unsigned whole number: " + text::Quoted(text));
  return v;
}

// A TCP port: 1..65535 (0 would listen on a port the system picks).
uint32_t Port(const Where& w, const Ini::Section& global, const std::string& key) {
  uint32_t v = Unsigned(w, global, key);
  if (v < 1 || v > 65535) w.Fail(key, "is not a port from 1 to 65535: " + std::to_string(v));
  return v;
}

}  // namespace

Settings Read(const Ini& ini, const std::string& fileName) {
  const Ini::Section* global = ini.Find("Global");
  // Ini::Parse creates a section only when it stores a pair, so a [Global] header with no pairs
  // under it also ends here.
  if (!global) throw std::runtime_error(fileName + ": missing section Global");
  const Ini::Section& g = *global;
  Where w{ini, fileName};
  Settings s;
  // The first bad value throws, so this order decides which error is reported when several are
  // wrong.
  s.Width = Side(w, g, "Width", kMinWidth, kMaxWidth);
  s.Height = Side(w, g, "Height", kMinHeight, kMaxHeight);
  s.FullScreen = Signed(w, g, "FullScreen");
  s.AntiAlias = Signed(w, g, "AntiAlias");
  s.ReceivePort = Port(w, g, "ReceivePort");
  s.SendPort = Port(w, g, "SendPort");
  return s;
}

}  // namespace config
