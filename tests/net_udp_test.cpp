// Tests of the datagram channel on 127.0.0.1: the "JOIN"/"ANSW" exchange
// with a caller played by a raw socket, the full host, and a whole join
// between two channels followed by messages both ways.
#include <poll.h>

#include <string>

#include "tests/net_fixture.h"

namespace {

using nettest::Within;

// A raw datagram socket bound to a port on 127.0.0.1.
struct RawDatagram {
  int sock = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  explicit RawDatagram(uint32_t port) {
    sockaddr_in sa = nettest::LoopbackAt(port);
    ok = ::bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  }
  ~RawDatagram() { ::close(sock); }
  void SendTo(uint32_t port, const std::string& bytes) const {
    sockaddr_in sa = nettest::LoopbackAt(port);
    sendto(sock, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  }
  // The next datagram within the bounded wait, or "" when none came.
  std::string Next() const {
    std::string got;
    Within([&] {
      char buffer[64];
      long n = recv(sock, buffer, sizeof buffer, 0);
      if (n < 0) return false;
      got.assign(buffer, static_cast<size_t>(n));
      return true;
    });
    return got;
  }
  bool ok = false;
};

struct CallCase {
  const char* name;
  std::string datagram;
  int peersBefore;
  bool answered;
  char flag;
  size_t peersAfter;
};

class NetUdpTest : public nettest::NetTest {};

TEST_F(NetUdpTest, HostAnswersJoinCallsWhileItHasRoom) {
  const CallCase cases[] = {
      {"a join call is accepted", "JOIN", 0, true, 1, 1},
      {"the fourth caller still fits", "JOIN", 3, true, 1, 4},
      {"a fifth caller is refused and not registered", "JOIN", 4, true, 0, 4},
      {"a short datagram is ignored", "JOI", 0, false, 0, 0},
      {"a longer datagram is ignored", "JOINX", 0, false, 0, 0},
      {"other bytes are ignored", "HELLO", 0, false, 0, 0},
      {"an empty datagram is ignored", "", 0, false, 0, 0},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Udp::port = nettest::FreePort(SOCK_DGRAM);
    Udp::sport = nettest::FreePort(SOCK_DGRAM);
    RawDatagram caller(Udp::sport);  // answers go to the send port
    ASSERT_TRUE(caller.ok);
    Udp h;
    h.bHost = true;
    for (int i = 0; i < c.peersBefore; ++i) h.Buffers[0x0A000001u + i] = "";
    EXPECT_FALSE(h.AnswerJoinCall());  // binds; nobody has called
    ASSERT_NE(h.Sock, -1);
    caller.SendTo(Udp::port, c.datagram);
    pollfd pending{h.Sock, POLLIN, 0};
    ASSERT_EQ(poll(&pending, 1, 2000), 1);
    EXPECT_EQ(h.AnswerJoinCall(), c.answered);
    EXPECT_FALSE(h.AnswerJoinCall());  // one datagram, one answer
    EXPECT_EQ(h.Buffers.size(), c.peersAfter);
    if (c.answered) {
      EXPECT_EQ(caller.Next(), std::string("ANSW") + c.flag);
      EXPECT_EQ(h.Buffers.contains(net::Loopback), c.flag == 1);
    }
  }
}

TEST_F(NetUdpTest, TwoChannelsJoinAndTalk) {
  const uint32_t hostPort = nettest::FreePort(SOCK_DGRAM);
  const uint32_t clientPort = nettest::FreePort(SOCK_DGRAM);
  Udp h, k;
  h.bHost = true;
  // The two channels share the port settings, so each binds while they
  // are its own: the host's port is the client's send port and back.
  Udp::port = hostPort;
  EXPECT_FALSE(h.AnswerJoinCall());
  Udp::port = clientPort;
  Udp::sport = hostPort;
  EXPECT_FALSE(k.GetAnswer());  // no socket yet
  ASSERT_TRUE(k.SendJoinCall(net::Loopback));
  Udp::sport = clientPort;
  ASSERT_TRUE(Within([&] { return h.AnswerJoinCall(); }));
  ASSERT_TRUE(Within([&] { return k.GetAnswer(); }));
  EXPECT_TRUE(k.bConnected);
  EXPECT_EQ(k.PeerAddress, (net::Address{net::Loopback, static_cast<uint16_t>(hostPort)}));

  EXPECT_TRUE(k.SendByList("from client"));
  ASSERT_TRUE(Within([&] { return h.Receive(); }));
  EXPECT_EQ(h.LastPeer, net::Loopback);
  EXPECT_EQ(h.LastMessage(), "from client");
  EXPECT_FALSE(h.SendByList("from host"));
  EXPECT_EQ(h.SendFailures, 0u);
  ASSERT_TRUE(Within([&] { return k.Receive(); }));
  EXPECT_EQ(k.LastMessage(), "from host");

  // A datagram over the buffer is cut to it, never read past it.
  k.Send(std::string(1500, 'z'));
  ASSERT_TRUE(Within([&] { return h.Receive(); }));
  EXPECT_EQ(h.LastMessage(), std::string(Udp::BufferSize, 'z'));
}

TEST_F(NetUdpTest, HostIgnoresStrangers) {
  Udp::port = nettest::FreePort(SOCK_DGRAM);
  Udp::sport = nettest::FreePort(SOCK_DGRAM);
  Udp h;
  h.bHost = true;
  h.AnswerJoinCall();
  h.Buffers[0x0A000001] = "kept";  // registered, but not the sender below
  h.LastPeer = 0x0A000001;
  RawDatagram stranger(Udp::sport);
  stranger.SendTo(Udp::port, "state");
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(h.Receive());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(h.LastMessage(), "kept");
}

}  // namespace
