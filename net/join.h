// The datagram channel's join records: a caller's "JOIN" and the host's
// "ANSW" with its accepted flag. Exact bytes, no terminator, no length.
#pragma once

#include <cstdint>
#include <string>

struct JoinCall {
  static constexpr uint32_t Size = 4;
  std::string toBytes() const { return "JOIN"; }
  // True when the bytes are exactly a join call.
  static bool Is(const std::string& bytes) { return bytes == "JOIN"; }
};

struct Answer {
  static constexpr uint32_t Size = 5;
  uint8_t bAccepted = 0;  // 1 = accepted, 0 = refused
  std::string toBytes() const;
  // Reads an answer from exactly five bytes; false for anything else.
  static bool Read(const std::string& bytes, Answer* out);
};
