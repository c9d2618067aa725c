// Line splitting shared by the configuration, animation and loop-point readers.
#include "platform/lines.h"

#include <cstdio>

namespace text {

// Cuts file text into lines and, separately, makes a value from a file fit to print in a message;
// the two functions share no state.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Quoted(const std::string& value, size_t most) {
  std::string out = "\"";
  size_t shown = value.size() > most ? most : value.size();
  for (size_t i = 0; i < shown; i++) {
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and get
    // escaped as control bytes; they pass through unchanged.
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == 0) {
      out += "\\0";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += shown < value.size() ? "...\"" : "\"";
  if (shown < value.size()) out += " (" + std::to_string(value.size()) + " bytes)";
  return out;
}

}  // namespace text
