// libFuzzer target for the datagrams discovery reads: the input is a list
// of datagrams, each a length byte and its bytes. Each is read as a host's
// answer, then sent over real loopback sockets both to a waiting host's
// discovery socket and to a client's, which then poll once (the client
// queries that host, so honest answers come back too). A host answers only
// an exact query; a client lists at most four hosts, each with a port and
// a short printable name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/discovery.h"
#include "net/socket.h"

namespace {

struct Sides {
  net::DiscoveryAnswerer host;
  net::DiscoveryFinder client;
  int raw = net::NoSocket;
  uint32_t clock = 0;
  Sides() {
    if (!host.Open(0, 4242, "fuzz", 0x7F000001)) __builtin_trap();
    if (!client.Open(0x7F000001, host.LocalPort(), true)) __builtin_trap();
    raw = net::OpenDatagram();
    net::BindPort(raw, 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sides sides;
  size_t at = 0;
  while (at < size) {
    size_t length = data[at++];
    if (length > size - at) length = size - at;
    std::string datagram(reinterpret_cast<const char*>(data + at), length);
    at += length;
    net::HostAnswer answer;
    if (net::HostAnswer::Read(datagram, &answer)) {
      if (answer.Port == 0 || answer.Name.size() > 32) __builtin_trap();
      for (char c : answer.Name)
        if (c < 32 || c > 126) __builtin_trap();
    }
    net::SendBytesTo(sides.raw, datagram, {0x7F000001, sides.host.LocalPort()});
    net::SendBytesTo(sides.raw, datagram, {0x7F000001, sides.client.LocalPort()});
    int answered = sides.host.Poll();
    if (answered < 0 || answered > 16) __builtin_trap();
    sides.client.Poll(sides.clock += 400);
    if (sides.client.Hosts().size() > net::DiscoveryFinder::kMostHosts) __builtin_trap();
    for (const auto& h : sides.client.Hosts())
      if (h.Port == 0 || !net::IsLoopback(h.Address) || h.Name.size() > 32) __builtin_trap();
  }
  // The raw socket's answers from the host are not read by anyone: drop them.
  char buffer[256];
  while (net::ReceiveBytes(sides.raw, buffer, sizeof buffer, nullptr) >= 0) {
  }
  return 0;
}
