// IPv4 addresses as the channels key them: the address number (the 32-bit
// address in host byte order), an address with its port, the classic
// dotted-decimal parser and the text form.
#pragma once

#include <cstdint>
#include <string>

namespace net {

// 255.255.255.255: what text that does not parse becomes.
constexpr uint32_t NoAddress = 0xFFFFFFFFu;
constexpr uint32_t Loopback = 0x7F000001u;

struct Address {
  uint32_t Number = 0;  // host byte order
  uint16_t Port = 0;
  bool operator==(const Address&) const = default;
};

// Reads dotted-decimal text the way the classic inet_addr routine does:
// one to four parts; a part is decimal, octal when it starts with 0 and
// hexadecimal when it starts with 0x or 0X; with fewer than four parts the
// last one fills the remaining low bytes ("127.1" is 127.0.0.1, "10.1.2"
// is 10.1.0.2, "3232235525" is 192.168.0.5). The text may end in white
// space, after which nothing is read. Anything else (an empty part, a digit
// 8 or 9 in an octal part, a part too large for its bytes, a stray
// character) gives NoAddress.
uint32_t ParseAddress(const std::string& text);

// "192.168.0.5" for the address number 0xC0A80005.
std::string AddressText(uint32_t number);
// True for 127.0.0.0/8.
inline bool IsLoopback(uint32_t number) { return (number >> 24) == 127; }

}  // namespace net
