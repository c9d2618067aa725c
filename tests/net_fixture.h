// Shared pieces of the channel tests: free ports on this machine, the two
// port settings restored after each test, a clock the test moves by hand,
// raw sockets for the other end, and bounded waits on 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <thread>

#include "net/Udp.h"
#include "net/address.h"

namespace nettest {

// A port nobody uses right now: the system's choice for port 0. The system
// may offer a port again once it is closed, so a port already handed out in
// this process is never handed out twice (a test often takes two at once).
inline uint32_t FreePort(int type = SOCK_STREAM) {
  static std::set<uint32_t> given;
  uint32_t port = 0;
  for (int attempt = 0; attempt < 64; attempt++) {
    int s = socket(AF_INET, type, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(s);
    port = ntohs(sa.sin_port);
    if (given.insert(port).second) break;
  }
  return port;
}

inline sockaddr_in LoopbackAt(uint32_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(net::Loopback);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  return sa;
}

// Repeats step until it returns true: at most 400 tries, 5 ms apart.
inline bool Within(const std::function<bool()>& step) {
  for (int i = 0; i < 400; ++i) {
    if (step()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Waits until the socket has at least count bytes waiting to be read.
inline bool Waiting(int sock, int count) {
  return Within([&] {
    int n = 0;
    return ioctl(sock, FIONREAD, &n) == 0 && n >= count;
  });
}

// Restores the two port settings; each test chooses its own ports.
class NetTest : public testing::Test {
 protected:
  void SetUp() override {
    savedPort_ = Udp::port;
    savedSport_ = Udp::sport;
  }
  void TearDown() override {
    Udp::port = savedPort_;
    Udp::sport = savedSport_;
  }

  // A stream host and client set up as the network menu does, on one free
  // port, each on the test's clock.
  void MakePair() {
    Udp::port = Udp::sport = FreePort();
    host.bHost = true;
    host.Clock = client.Clock = [this] { return now; };
  }

  // The whole join: the host waits, the client calls; true when both ends
  // report the connection.
  bool Join() {
    host.AnswerJoinCall();
    client.SendJoinCall(net::Loopback);
    bool hostDone = false, clientDone = false;
    return Within([&] {
      clientDone = clientDone || client.GetAnswer();
      hostDone = hostDone || host.AnswerJoinCall();
      return hostDone && clientDone;
    });
  }

  Tcp host, client;
  uint32_t now = 0;

 private:
  uint32_t savedPort_ = 0, savedSport_ = 0;
};

}  // namespace nettest
