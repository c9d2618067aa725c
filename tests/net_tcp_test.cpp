// Tests of the stream channel over real TCP on 127.0.0.1: the join in both
// directions, what a poll returns, the failure count, losing the peer, the
// connect that fails or takes too long, cancelling, and the host's port.
#include <netinet/tcp.h>
#include <poll.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/net_fixture.h"

namespace {

using nettest::NetTest;
using nettest::Within;

// Polls until a message arrives (bounded); the message, or "" on none.
std::string NextMessage(Tcp& channel) {
  std::string got;
  Within([&] {
    if (!channel.Receive()) return false;
    got = channel.Buffers[channel.LastPeer];
    return true;
  });
  return got;
}

class NetTcpTest : public NetTest {};

TEST_F(NetTcpTest, JoinConnectsBothEndsKeyedByTheOtherAddress) {
  MakePair();
  ASSERT_TRUE(Join());
  EXPECT_TRUE(client.bConnected);
  EXPECT_FALSE(client.bConnecting);
  EXPECT_EQ(host.Listener, -1);  // the host stops listening once it has its caller
  for (Tcp* end : {&host, &client}) {
    ASSERT_EQ(end->Buffers.size(), 1u);
    EXPECT_EQ(end->LastPeer, net::Loopback);
    EXPECT_EQ(end->Buffers[net::Loopback], std::string(Udp::BufferSize, '\0'));
    EXPECT_FALSE(end->blocking());
    int on = 0;
    socklen_t len = sizeof on;
    ASSERT_EQ(getsockopt(end->Sock, IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
    EXPECT_NE(on, 0);
  }
  // Messages both ways; a client's SendByList is true for a non-empty send,
  // a host's always false.
  EXPECT_TRUE(client.SendByList("abcd"));
  EXPECT_EQ(NextMessage(host), "abcd");
  EXPECT_FALSE(host.SendByList("RETRY"));
  EXPECT_EQ(NextMessage(client), "RETRY");
  EXPECT_EQ(host.LastMessage(), "abcd");
}

TEST_F(NetTcpTest, NothingHappensBeforeAConnection) {
  Udp::port = Udp::sport = nettest::FreePort();
  Tcp idle, waitingHost;
  waitingHost.bHost = true;
  waitingHost.Clock = [] { return 0u; };
  EXPECT_FALSE(waitingHost.AnswerJoinCall());  // listening, nobody calling
  for (Tcp* c : {&idle, &waitingHost}) {
    EXPECT_FALSE(c->Receive());
    EXPECT_FALSE(c->ReceiveByList());
    EXPECT_EQ(c->Sock, -1);
    EXPECT_TRUE(c->Buffers.empty());
    EXPECT_EQ(c->LastMessage(), "");
    EXPECT_TRUE(c->Buffers.empty());  // reading the latest message adds no entry
  }
  // Unconnected: -1 at once, not a failure. The waiting host has no
  // caller to send to, so its list send does nothing.
  EXPECT_EQ(idle.Send("x"), -1);
  EXPECT_FALSE(idle.SendByList("x"));
  EXPECT_EQ(idle.SendFailures, 0u);
  EXPECT_FALSE(waitingHost.SendByList("x"));
  EXPECT_EQ(waitingHost.SendFailures, 0u);
}

struct StreamCase {
  const char* name;
  std::vector<size_t> sends;     // sizes written by the client, back to back
  std::vector<size_t> messages;  // sizes of the host's successive polls
};

TEST_F(NetTcpTest, APollTakesWhateverHasArrivedUpToTheBufferSize) {
  const StreamCase cases[] = {
      {"one record", {44}, {44}},
      {"two records read as one message", {44, 44}, {88}},
      {"a record and an answer", {44, 5}, {49}},
      {"exactly the buffer", {1024}, {1024}},
      {"over the buffer takes two polls", {1500}, {1024, 476}},
      {"many small writes", {4, 4, 4, 4, 4, 4}, {24}},
      {"three buffers' worth", {1024, 1024, 1}, {1024, 1024, 1}},
  };
  MakePair();
  ASSERT_TRUE(Join());
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string all;
    for (size_t size : c.sends) {
      std::string bytes;
      for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('A' + (all.size() + i) % 26));
      ASSERT_EQ(client.Send(bytes), static_cast<int>(size));
      all += bytes;
    }
    ASSERT_TRUE(nettest::Waiting(host.Sock, static_cast<int>(all.size())));
    size_t at = 0;
    for (size_t size : c.messages) {
      ASSERT_TRUE(host.Receive());
      const std::string& got = host.Buffers[host.LastPeer];
      ASSERT_EQ(got.size(), size);
      EXPECT_EQ(got, all.substr(at, size));
      at += size;
    }
    EXPECT_FALSE(host.Receive());  // nothing left: an empty poll keeps the last message
    EXPECT_EQ(host.Buffers[host.LastPeer].size(), c.messages.back());
    EXPECT_FALSE(host.bPeerLost);
  }
}

TEST_F(NetTcpTest, HostSendsOnceOverItsConnectionWhateverPeersItHasSeen) {
  MakePair();
  ASSERT_TRUE(Join());
  host.Buffers[0x0A000002] = "";  // a caller from an earlier connection
  EXPECT_FALSE(host.SendByList("RETRY"));
  EXPECT_EQ(host.SendFailures, 0u);
  ASSERT_TRUE(nettest::Waiting(client.Sock, 5));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a doubled copy would be here by now
  EXPECT_EQ(NextMessage(client), "RETRY");
}

TEST_F(NetTcpTest, FailuresCountUntilASendGetsThrough) {
  MakePair();
  ASSERT_TRUE(Join());
  // A probe of a working connection succeeds and clears the count.
  client.SendFailures = 7;
  EXPECT_EQ(client.Send(""), 0);
  EXPECT_EQ(client.SendFailures, 0u);
  host.SendFailures = 7;
  EXPECT_FALSE(host.SendByList(""));
  EXPECT_EQ(host.SendFailures, 0u);
}

enum class Loss { Close, Reset };
enum class Notice { ByReading, BySendingOnly };

struct LossCase {
  const char* name;
  bool hostLeaves;  // else the client leaves
  Loss loss;
  Notice notice;
};

TEST_F(NetTcpTest, APeerThatLeavesCountsAsLost) {
  const LossCase cases[] = {
      {"client closes, host reads", false, Loss::Close, Notice::ByReading},
      {"host closes, client reads", true, Loss::Close, Notice::ByReading},
      {"client resets, host reads", false, Loss::Reset, Notice::ByReading},
      {"host resets, client reads", true, Loss::Reset, Notice::ByReading},
      // Sending alone into a closed connection fails after the peer's
      // reset, and must not raise SIGPIPE.
      {"client closes, host only sends", false, Loss::Close, Notice::BySendingOnly},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tcp h, k;
    h.bHost = true;
    h.Clock = k.Clock = [] { return 0u; };
    Udp::port = Udp::sport = nettest::FreePort();
    h.AnswerJoinCall();
    k.SendJoinCall(net::Loopback);
    bool hd = false, kd = false;
    ASSERT_TRUE(Within([&] {
      kd = kd || k.GetAnswer();
      hd = hd || h.AnswerJoinCall();
      return hd && kd;
    }));
    Tcp& leaving = c.hostLeaves ? h : k;
    Tcp& staying = c.hostLeaves ? k : h;
    if (c.loss == Loss::Reset) {
      linger hard{1, 0};  // closing with lingering off sends a reset
      setsockopt(leaving.Sock, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    leaving.close();

    if (c.notice == Notice::ByReading) {
      ASSERT_TRUE(Within([&] {
        staying.Receive();
        return staying.bPeerLost;
      }));
      EXPECT_FALSE(staying.Receive());
    } else {
      ASSERT_TRUE(Within([&] { return staying.Send("state") < 0; }));
    }
    // From now on every send fails, probes too, one count each.
    staying.SendFailures = 0;
    for (uint32_t i = 1; i <= 3; ++i) {
      staying.SendByList(i == 2 ? std::string() : std::string(44, 'x'));
      EXPECT_EQ(staying.SendFailures, i);
    }
    EXPECT_EQ(staying.Send(""), -1);
    EXPECT_EQ(staying.SendFailures, 4u);
  }
}

struct ConnectFailure {
  const char* name;
  uint32_t address;
  bool stall;            // a listener that never completes the connect
  uint32_t giveUpAt;     // clock when the attempt ends (0: without the clock moving)
};

TEST_F(NetTcpTest, AConnectThatCannotBeMadeReturnsToTheAddressEntry) {
  const ConnectFailure cases[] = {
      {"refused: nobody listens", net::Loopback, false, 0},
      {"an address that did not parse", net::ParseAddress("192.168..5"), false, 0},
      {"no answer within five seconds", net::Loopback, true, Tcp::ConnectTimeout},
  };
  for (const ConnectFailure& c : cases) {
    SCOPED_TRACE(c.name);
    Udp::sport = nettest::FreePort();
    // A listener with a full queue that nobody accepts from drops the
    // next caller's opening packet, so that connect stays under way.
    int stallListener = -1;
    std::vector<int> fillers;
    if (c.stall) {
      stallListener = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in sa = nettest::LoopbackAt(Udp::sport);
      ASSERT_EQ(::bind(stallListener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
      ASSERT_EQ(listen(stallListener, 0), 0);
      for (int i = 0; i < 2; ++i) {
        int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(f, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        fillers.push_back(f);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    uint32_t clock = 0;
    Tcp k;
    k.Clock = [&] { return clock; };
    k.Buffers[0x0A000009] = "old";  // what an earlier game left; kept
    ASSERT_TRUE(k.SendJoinCall(c.address));
    EXPECT_TRUE(k.bConnecting);
    EXPECT_FALSE(k.bConnected);
    if (c.giveUpAt == 0) {
      EXPECT_TRUE(Within([&] { return !k.GetAnswer() && !k.bConnecting; }));
    } else {
      for (int frame = 0; frame < 20; ++frame) {
        clock = frame * (c.giveUpAt - 1) / 19;  // up to a millisecond short
        EXPECT_FALSE(k.GetAnswer());
        ASSERT_TRUE(k.bConnecting) << "frame " << frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      clock = c.giveUpAt;
      EXPECT_FALSE(k.GetAnswer());
      EXPECT_FALSE(k.bConnecting);
    }
    EXPECT_FALSE(k.bConnected);
    EXPECT_EQ(k.Sock, -1);
    EXPECT_FALSE(k.GetAnswer());  // stays given up
    EXPECT_EQ(k.Buffers.size(), 1u);
    EXPECT_EQ(k.Send("x"), -1);
    EXPECT_EQ(k.SendFailures, 0u);
    for (int f : fillers) ::close(f);
    if (stallListener >= 0) ::close(stallListener);
  }
}

TEST_F(NetTcpTest, ASecondCallAfterAFailureConnects) {
  MakePair();
  client.SendJoinCall(net::Loopback);
  ASSERT_TRUE(Within([&] { return !client.GetAnswer() && !client.bConnecting; }));  // refused: no host yet
  ASSERT_TRUE(Join());
  client.Send("hi");
  EXPECT_EQ(NextMessage(host), "hi");
}

TEST_F(NetTcpTest, CancelStopsTheWaitOrTheCall) {
  MakePair();
  // The host leaves the menu: nobody can call it any more.
  EXPECT_FALSE(host.AnswerJoinCall());
  EXPECT_NE(host.Listener, -1);
  host.Cancel();
  EXPECT_EQ(host.Listener, -1);
  client.SendJoinCall(net::Loopback);
  EXPECT_TRUE(Within([&] { return !client.GetAnswer() && !client.bConnecting; }));

  // The client leaves while its connect is under way.
  client.SendJoinCall(net::Loopback);
  client.Cancel();
  EXPECT_FALSE(client.bConnecting);
  EXPECT_EQ(client.Sock, -1);
  EXPECT_FALSE(client.GetAnswer());

  // A connection already made is kept.
  ASSERT_TRUE(Join());
  host.Cancel();
  client.Cancel();
  EXPECT_TRUE(client.bConnected);
  client.Send("still");
  EXPECT_EQ(NextMessage(host), "still");
}

TEST_F(NetTcpTest, ANewJoinStartsAfreshOnTheSamePort) {
  MakePair();
  ASSERT_TRUE(Join());
  client.close();  // the old game's peer goes away
  ASSERT_TRUE(Within([&] {
    host.Receive();
    return host.bPeerLost;
  }));
  for (int i = 0; i < 50; ++i) host.SendByList("x");
  EXPECT_GT(host.SendFailures, 40u);

  // Waiting again on the same port while the old connection winds down.
  Tcp second;
  second.Clock = client.Clock;
  EXPECT_NO_THROW(host.AnswerJoinCall());
  second.SendJoinCall(net::Loopback);
  bool hd = false, kd = false;
  ASSERT_TRUE(Within([&] {
    kd = kd || second.GetAnswer();
    hd = hd || host.AnswerJoinCall();
    return hd && kd;
  }));
  EXPECT_FALSE(host.bPeerLost);
  EXPECT_EQ(host.SendFailures, 0u);
  host.SendByList("again");
  EXPECT_EQ(NextMessage(second), "again");
}

TEST_F(NetTcpTest, AHostPortInUseStopsTheGame) {
  Udp::port = nettest::FreePort();
  int other = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(Udp::port));
  ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(listen(other, 1), 0);
  host.bHost = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      host.AnswerJoinCall();
      ADD_FAILURE() << "no error for a port in use";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(Udp::port)), std::string::npos) << e.what();
    }
    EXPECT_EQ(host.Listener, -1);
  }
  ::close(other);
}

}  // namespace
