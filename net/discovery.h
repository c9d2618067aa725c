// Finding a waiting host on the LAN without typing its address. A client
// sends a small query datagram ("WRDQ") once a second to the discovery
// port of an address (the LAN broadcast by default); a waiting host answers
// each query with "WRDA", its port (the TCP port it listens on, 2 bytes
// little-endian), its address as it knows it (4 bytes, most significant
// first; 0 when unknown) and its machine name (a length byte, at most 32
// bytes). The client takes the host's address from where the answer came
// from. Anything else that arrives is ignored. Discovery has its own UDP
// port, 8229 unless the configuration names another, shared by every
// host on a machine (so that one broadcast reaches them all).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/address.h"

namespace net {

constexpr uint32_t kBroadcast = 0xFFFFFFFFu;          // 255.255.255.255, the LAN
constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFFu;  // 127.255.255.255

constexpr uint16_t kDiscoveryPort = 8229;
struct HostAnswer {
  uint16_t Port = 0;
  uint32_t Address = 0;  // as the host knows itself
  std::string Name;
  std::string toBytes() const;
  // False for anything but a whole, well-formed answer.
  static bool Read(const std::string& bytes, HostAnswer* out);
};
inline const std::string kDiscoveryQuery = "WRDQ";

// The host's side: answers queries while it waits for a caller.
class DiscoveryAnswerer {
 public:
  ~DiscoveryAnswerer();
  // Binds the discovery port and answers with the TCP port; false when it
  // cannot (the game still waits, it is only not found).
  bool Open(uint16_t discoveryPort, uint32_t tcpPort, const std::string& name, uint32_t address);
  void Close();
  // Answers every query waiting; returns how many were answered.
  int Poll();
  bool IsOpen() const { return sock_ >= 0; }
  uint16_t LocalPort() const;

 private:
  int sock_ = -1;
  std::string answer_;
};

// A host found by the client.
struct FoundHost {
  uint32_t Address = 0;  // where its answer came from
  uint16_t Port = 0;
  std::string Name;
  uint32_t LastHeard = 0;  // milliseconds
};

// The client's side: queries once a second and keeps the hosts that
// answered within the last 3 s, at most four, in the order first found.
class DiscoveryFinder {
 public:
  static constexpr uint32_t kQueryEvery = 1000, kForgetAfter = 3000;
  static constexpr size_t kMostHosts = 4;
  ~DiscoveryFinder();
  // Queries go to `target` (a broadcast or a host's address) on the
  // discovery port; the LAN broadcast (kBroadcast) means every interface's
  // own broadcast address and loopback's, as the interfaces stand at each
  // query. With loopbackOnly a target outside 127.0.0.0/8 is never sent to.
  bool Open(uint32_t target, uint16_t discoveryPort, bool loopbackOnly);
  void Close();
  // Once a frame with the clock in milliseconds: sends a query when one is
  // due, takes the answers, forgets the silent hosts.
  void Poll(uint32_t now);
  const std::vector<FoundHost>& Hosts() const { return hosts_; }
  bool IsOpen() const { return sock_ >= 0; }
  // Queries sent (tests).
  unsigned Sent() const { return sent_; }
  // The last round of queries reached no address at all (no network to
  // look on, or every send failed).
  bool NoneSent() const { return queried_ && lastRoundSent_ == 0; }
  uint16_t LocalPort() const;

 private:
  int sock_ = -1;
  uint32_t target_ = 0;
  uint16_t port_ = 0;
  bool loopbackOnly_ = true;
  bool queried_ = false;
  uint32_t lastQuery_ = 0;
  unsigned sent_ = 0;
  unsigned lastRoundSent_ = 0;
  std::vector<FoundHost> hosts_;
};

// May a discovery datagram go to this address? Always for loopback; for
// anything else only when not restricted to loopback.
bool MaySend(uint32_t address, bool loopbackOnly);

}  // namespace net
