// LAN discovery over real datagrams on loopback only: two hosts on one
// machine are both found through the loopback broadcast, a host that
// stops is dropped after three silent seconds, malformed datagrams are
// ignored on both sides, and nothing is ever sent outside loopback when
// discovery is kept to it.
#include <gtest/gtest.h>

#include "net/discovery.h"
#include "net/socket.h"
#include "shell/settings/ini.h"
#include "shell/netgame/lan.h"
#include "platform/files.h"
#include <algorithm>
#include <filesystem>
#include "tests/net_fixture.h"

namespace {

using net::DiscoveryAnswerer;
using net::DiscoveryFinder;
using net::HostAnswer;

// Polls the finder (its clock advancing 16 ms a poll) and the hosts until
// the test holds or about two seconds pass.
bool PollUntil(DiscoveryFinder& f, std::vector<DiscoveryAnswerer*> hosts, uint32_t* clock,
               const std::function<bool()>& done) {
  return nettest::Within([&] {
    for (auto* h : hosts) h->Poll();
    f.Poll(*clock += 16);
    return done();
  });
}

TEST(NetDiscovery, TwoHostsOnOneMachineAreBothFoundAndAStoppedOneIsDropped) {
  uint16_t port = static_cast<uint16_t>(nettest::FreePort(SOCK_DGRAM));
  DiscoveryAnswerer a, b;
  ASSERT_TRUE(a.Open(port, 40001, "alpha", 0));
  ASSERT_TRUE(b.Open(port, 40002, "beta", 0x7F000001));
  DiscoveryFinder f;
  ASSERT_TRUE(f.Open(net::kLoopbackBroadcast, port, true));
  uint32_t clock = 0;
  ASSERT_TRUE(PollUntil(f, {&a, &b}, &clock, [&] { return f.Hosts().size() == 2; })) << f.Hosts().size();
  std::set<std::pair<std::string, uint16_t>> found;
  for (const auto& h : f.Hosts()) {
    EXPECT_TRUE(net::IsLoopback(h.Address)) << net::AddressText(h.Address);
    found.insert({h.Name, h.Port});
  }
  EXPECT_EQ(found, (std::set<std::pair<std::string, uint16_t>>{{"alpha", 40001}, {"beta", 40002}}));

  // Beta stops answering: still listed while silent under 3 s, then gone.
  b.Close();
  uint32_t stopped = clock;
  ASSERT_TRUE(PollUntil(f, {&a}, &clock, [&] { return clock - stopped >= 2000; }));
  EXPECT_EQ(f.Hosts().size(), 2u) << "not dropped before 3 s";
  ASSERT_TRUE(PollUntil(f, {&a}, &clock, [&] { return f.Hosts().size() == 1; }));
  EXPECT_LT(clock - stopped, 3000u + 1100u) << "dropped once 3 s pass without an answer";
  EXPECT_EQ(f.Hosts()[0].Name, "alpha");
  EXPECT_GE(f.Sent(), 3u) << "a query about once a second";
  EXPECT_LE(f.Sent(), 2u + (clock / 1000));
}

// Each datagram goes to both sides: only an exact query is answered, only
// a whole answer is listed.
TEST(NetDiscovery, MalformedDatagramsAreIgnored) {
  HostAnswer good;
  good.Port = 5000;
  good.Name = "ok";
  std::string g = good.toBytes();
  const std::string junk[] = {
      "", "WRD", "WRDQ ", "wrdq", std::string(60, '\xFF'),
      g.substr(0, g.size() - 1),                 // cut short
      g + "x",                                   // trailing bytes
      std::string("WRDA\0\0\0\0\0\0\0", 11),     // port 0
      "WRDA" + std::string("\x01\x00\0\0\0\0", 6) + std::string(1, '\x21') + std::string(33, 'n'),  // name too long
  };
  uint16_t port = static_cast<uint16_t>(nettest::FreePort(SOCK_DGRAM));
  DiscoveryAnswerer host;
  ASSERT_TRUE(host.Open(port, 40003, "host", 0));
  int raw = net::OpenDatagram();
  ASSERT_GE(raw, 0);
  net::BindPort(raw, 0);
  net::Address hostAt{0x7F000001, port};
  for (const std::string& j : junk) {
    SCOPED_TRACE(j.size());
    ASSERT_EQ(net::SendBytesTo(raw, j, hostAt), static_cast<int>(j.size()));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(host.Poll(), 0) << "no junk is answered";
  ASSERT_EQ(net::SendBytesTo(raw, net::kDiscoveryQuery, hostAt), 4);
  ASSERT_TRUE(nettest::Within([&] { return host.Poll() == 1; })) << "an exact query is";
  char buffer[128];
  ASSERT_TRUE(nettest::Within([&] { return net::ReceiveBytes(raw, buffer, sizeof buffer, nullptr) > 0; }));

  for (const std::string& j : junk) {
    HostAnswer out;
    EXPECT_FALSE(HostAnswer::Read(j, &out)) << j.size();
  }
  HostAnswer back;
  ASSERT_TRUE(HostAnswer::Read(g, &back));
  EXPECT_EQ(back.Port, 5000);
  EXPECT_EQ(back.Name, "ok");
  HostAnswer odd;
  odd.Port = 1;
  odd.Name = std::string("a\nb\x01", 4);
  ASSERT_TRUE(HostAnswer::Read(odd.toBytes(), &back));
  EXPECT_EQ(back.Name, "a?b?") << "only printable names reach the screen";
  net::CloseSocket(raw);
}

TEST(NetDiscovery, KeptToLoopbackOnlyLoopbackIsASendTarget) {
  struct Case {
    uint32_t address;
    bool loopbackOnly, may;
  } cases[] = {
      {net::kLoopbackBroadcast, true, true}, {0x7F000001, true, true},      {0x7F123456, true, true},
      {net::kBroadcast, true, false},        {0xC0A800FF, true, false},     {0x0A000001, true, false},
      {0, true, false},                      {net::kBroadcast, false, true}, {0xC0A800FF, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(net::MaySend(c.address, c.loopbackOnly), c.may) << net::AddressText(c.address) << " " << c.loopbackOnly;
}

// The LAN broadcast, kept to loopback, becomes loopback's broadcast (every
// interface's own is refused), and a host there is found; a target that may
// not be sent to leaves the finder saying it sent nothing.
TEST(NetDiscovery, TheLanBroadcastKeptToLoopbackReachesLoopbackAndNothingElse) {
  uint16_t port = static_cast<uint16_t>(nettest::FreePort(SOCK_DGRAM));
  DiscoveryAnswerer host;
  ASSERT_TRUE(host.Open(port, 40003, "gamma", 0));
  DiscoveryFinder lan, nowhere;
  ASSERT_TRUE(lan.Open(net::kBroadcast, port, true));
  ASSERT_TRUE(nowhere.Open(0x0A000001, port, true));
  uint32_t clock = 0;
  ASSERT_TRUE(PollUntil(lan, {&host}, &clock, [&] { return lan.Hosts().size() == 1; }));
  EXPECT_EQ(lan.Sent(), 1u) << "one query, to loopback alone";
  EXPECT_FALSE(lan.NoneSent());
  nowhere.Poll(16);
  EXPECT_EQ(nowhere.Sent(), 0u);
  EXPECT_TRUE(nowhere.NoneSent()) << "the network menu says no query could go out";
}

// The discovery settings of [Options]: read when well formed, a bad one
// stops the game naming it, and a runner's default stays loopback.
TEST(NetDiscovery, OptionsNameTheAddressAndPort) {
  // Until the windowed game asks for the LAN, every process (these tests,
  // the headless runner) sends discovery to loopback only.
  EXPECT_TRUE(lan::LoopbackOnly());
  EXPECT_TRUE(net::IsLoopback(lan::Target()));
  // A bad value keeps what was read before, with one line naming the key:
  // a player's typo in the options never stops the game.
  struct Case {
    const char* text;
    const char* warning;  // empty: read without a word
    uint32_t address;
    uint16_t port;
  } cases[] = {
      {"[Options]\nDiscoveryAddress=192.168.1.255\nDiscoveryPort=9000\n", "", 0xC0A801FF, 9000},
      {"[Options]\nDiscoveryAddress=255.255.255.255\n", "", net::kBroadcast, 9000},
      {"[Options]\nDiscoveryAddress=192.168.1\n", "", 0xC0A80001, 9000},
      {"[Options]\nDiscoveryAddress=lan\n", "DiscoveryAddress", 0xC0A80001, 9000},
      {"[Options]\nDiscoveryPort=0\n", "DiscoveryPort", 0xC0A80001, 9000},
      {"[Options]\nDiscoveryPort=70000\n", "DiscoveryPort", 0xC0A80001, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = (std::filesystem::temp_directory_path() / ("wr-discovery-" + std::to_string(getpid()) + ".ini")).string();
    ASSERT_TRUE(files::WriteWhole(path, std::string("[Global]\n") + c.text));
    Ini ini(path);
    std::filesystem::remove(path);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(lan::ReadOptions(ini, path));
    std::string said = testing::internal::GetCapturedStderr();
    if (*c.warning) {
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    EXPECT_EQ(lan::Target(), c.address);
    EXPECT_EQ(lan::Port(), c.port);
  }
}

}  // namespace
