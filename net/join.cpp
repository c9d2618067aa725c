// Byte forms of the join records.
#include "net/join.h"

// Turns the host's reply into its five bytes and back, leaving the output untouched when the bytes
// don't match.
std::string Answer::toBytes() const {
  std::string bytes = "ANSW";
  bytes.push_back(static_cast<char>(bAccepted));
  return bytes;
}

bool Answer::Read(const std::string& bytes, Answer* out) {
  if (bytes.size() != Size || bytes.compare(0, 4, "ANSW") != 0) return false;
  out->bAccepted = static_cast<uint8_t>(bytes[4]);
  return true;
}
