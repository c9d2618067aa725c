// The dotted-decimal parser and the text form of address numbers.
#include "net/address.h"

#include <cstdio>

namespace net {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

uint32_t ParseAddress(const std::string& text) {
  uint64_t parts[4] = {};
  int count = 0;
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    if (i >= n || !IsDigit(text[i])) return NoAddress;
    uint64_t value = 0;
    unsigned base = 10;
    bool digits = false;
    if (text[i] == '0') {
      ++i;
      if (i < n && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
      } else {
        base = 8;
        // Lets a plain "0" count as a complete part.
        digits = true;  // the 0 itself
      }
    }
    for (; i < n; ++i) {
      int d = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
      if (d < 0) break;
      if (base == 8 && d > 7) return NoAddress;
      value = value * base + static_cast<unsigned>(d);
      // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
      if (value > 0xFFFFFFFFu) return NoAddress;
      digits = true;
    }
    if (!digits) return NoAddress;  // "0x" with nothing after it
    parts[count++] = value;
    if (i < n && text[i] == '.') {
      // A fifth part would be written past the end of parts.
      if (count == 4) return NoAddress;
      ++i;
      continue;
    }
    break;
  }
  if (i < n && !IsSpace(text[i])) return NoAddress;

  // Every part but the last is one byte; the last fills what is left.
  for (int k = 0; k < count - 1; ++k)
    if (parts[k] > 0xFF) return NoAddress;
  const uint64_t last = parts[count - 1];
  // "10.1.515" has three parts, so the last may reach 65535; 515 is 0x0203, giving 10.1.2.3.
  const uint64_t lastMax = count == 1 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> (8 * (count - 1)));
  if (last > lastMax) return NoAddress;
  uint64_t number = last;
  for (int k = 0; k < count - 1; ++k) number |= parts[k] << (24 - 8 * k);
  return static_cast<uint32_t>(number);
}

std::string AddressText(uint32_t number) {
  // Fifteen characters at most, plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", (number >> 24) & 0xFF, (number >> 16) & 0xFF,
                (number >> 8) & 0xFF, number & 0xFF);
  return text;
}

}  // namespace net
