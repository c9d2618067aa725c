// Tests of the dotted-decimal parser with the classic rules, the text form
// of address numbers, the join records' bytes and the local address list.
#include <gtest/gtest.h>

#include <string>

#include "net/address.h"
#include "net/interfaces.h"
#include "net/join.h"

namespace {

struct ParseCase {
  const char* text;
  uint32_t number;
};

TEST(NetAddressTest, DottedDecimalReadsAsTheClassicParserDoes) {
  const uint32_t none = net::NoAddress;
  const ParseCase cases[] = {
      {"192.168.0.5", 0xC0A80005},
      {"127.0.0.1", 0x7F000001},
      {"0.0.0.0", 0},
      {"255.255.255.255", 0xFFFFFFFF},  // the same as an error
      // A leading 0 is octal; 8 and 9 are not octal digits.
      {"010.0.0.1", 0x08000001},
      {"0300.0250.0.05", 0xC0A80005},
      {"192.168.000.005", 0xC0A80005},
      {"08.1.1.1", none},
      {"192.168.0.09", none},
      {"0400.0.0.1", none},
      // 0x is hexadecimal, and needs a digit after it.
      {"0x7f.0.0.1", 0x7F000001},
      {"0XC0.0xA8.0.5", 0xC0A80005},
      {"0x.1.1.1", none},
      {"0xg", none},
      // Empty parts, as left by an unfilled field of the address entry.
      {"192.168..5", none},
      {"...", none},
      {"", none},
      {".1.2.3", none},
      {"1.2.3.", none},
      // A part above 255, or a last part too big for the bytes it fills.
      {"192.168.0.256", none},
      {"256.0.0.1", none},
      {"1.2.3.0x100", none},
      {"99999999999999999999", none},
      // Fewer parts: the last one fills the remaining low bytes.
      {"127.1", 0x7F000001},
      {"10.1.2", 0x0A010002},
      {"3232235525", 0xC0A80005},
      {"1.16777215", 0x01FFFFFF},
      {"1.16777216", none},
      {"1.2.65535", 0x0102FFFF},
      {"1.2.65536", none},
      {"4294967296", none},
      {"0", 0},
      // Too many parts and stray characters; white space ends the text.
      {"1.2.3.4.5", none},
      {"1.2.3.4x", none},
      {" 1.2.3.4", none},
      {"-1.2.3.4", none},
      {"+1", none},
      {"1.2.3.4 ", 0x01020304},
      {"1.2.3.4\tanything", 0x01020304},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(net::ParseAddress(c.text), c.number);
  }
}

TEST(NetAddressTest, TextFormRoundTrips) {
  for (uint32_t number : {0u, 0x7F000001u, 0xC0A80005u, 0x0A00FF01u, 0xFFFFFFFFu}) {
    std::string text = net::AddressText(number);
    EXPECT_EQ(net::ParseAddress(text), number) << text;
  }
  EXPECT_EQ(net::AddressText(0xC0A80005), "192.168.0.5");
}

TEST(NetAddressTest, JoinRecordsAreTheirExactBytes) {
  EXPECT_EQ(JoinCall().toBytes(), "JOIN");
  EXPECT_EQ(Answer{1}.toBytes(), std::string("ANSW\x01", 5));
  EXPECT_EQ(Answer{0}.toBytes(), std::string("ANSW\0", 5));
  Answer a;
  EXPECT_TRUE(Answer::Read(std::string("ANSW\x01", 5), &a));
  EXPECT_EQ(a.bAccepted, 1);
  for (const std::string& bad : {std::string("ANSW"), std::string("ANSW\x01\x01", 6), std::string("ANSX\x01", 5)})
    EXPECT_FALSE(Answer::Read(bad, &a)) << testing::PrintToString(bad);
  EXPECT_FALSE(JoinCall::Is("JOINX"));
  EXPECT_TRUE(JoinCall::Is("JOIN"));
}

TEST(NetAddressTest, LocalAddressesLeaveOutLoopback) {
  auto list = net::LocalAddresses();
  for (const std::string& text : list) {
    uint32_t number = net::ParseAddress(text);
    EXPECT_NE(number, net::NoAddress) << text;
    EXPECT_NE(number >> 24, 127u) << text;
    EXPECT_EQ(net::AddressText(number), text);
  }
}

}  // namespace
