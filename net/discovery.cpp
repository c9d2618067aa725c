// LAN discovery: the query, the host's answer, and both sides' sockets.
#include "net/discovery.h"

#include <algorithm>

#include "math/bytes.h"
#include "net/interfaces.h"
#include "net/socket.h"

namespace net {

namespace {

// Hosts and clients find each other by one query and one fixed-layout answer. DiscoveryAnswerer
// builds its answer once in Open, and Poll sends it back to whichever address and port a query
// came from. DiscoveryFinder's Poll sends queries when due, merges the answers into hosts_ and
// then drops hosts gone silent. Both need Open before Poll does anything, and both work without
// waiting.
constexpr size_t kMostName = 32;
const std::string kAnswerTag = "WRDA";

}  // namespace

bool MaySend(uint32_t address, bool loopbackOnly) { return !loopbackOnly || IsLoopback(address); }

// Layout: tag at 0, port at 4, address at 6, name length at 10, name from 11. The name "BOX" gives
// 14 bytes, and a name cut to 32 gives the longest answer, 43.
std::string HostAnswer::toBytes() const {
  std::string out = kAnswerTag;
  bytes::PutU16(out, Port);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((Address >> shift) & 0xFF);
  std::string name = Name.substr(0, kMostName);
  out += static_cast<char>(name.size());
  out += name;
  return out;
}

bool HostAnswer::Read(const std::string& bytes, HostAnswer* out) {
  if (bytes.size() < 11 || bytes.compare(0, 4, kAnswerTag) != 0) return false;
  // The cast keeps a byte above 127 from turning negative and then into a huge size_t.
  size_t length = static_cast<uint8_t>(bytes[10]);
  if (length > kMostName || bytes.size() != 11 + length) return false;
  // Parsed into a local, so *out stays untouched when the answer is rejected.
  HostAnswer a;
  a.Port = bytes::U16(bytes, 4);
  if (a.Port == 0) return false;
  for (int i = 0; i < 4; i++) a.Address = a.Address << 8 | static_cast<uint8_t>(bytes[6 + static_cast<size_t>(i)]);
  a.Name = bytes.substr(11);
  // A name is shown on the screen: printable ASCII only.
  for (char& c : a.Name)
    if (c < 32 || c > 126) c = '?';
  *out = a;
  return true;
}

DiscoveryAnswerer::~DiscoveryAnswerer() { Close(); }

bool DiscoveryAnswerer::Open(uint16_t discoveryPort, uint32_t tcpPort, const std::string& name, uint32_t address) {
  Close();
  sock_ = OpenDatagram();
  if (sock_ < 0) return false;
  // Two games on one machine (tests, a LAN party on one box) can both wait.
  SetReuseAddress(sock_);
  // BindPort throws when the port is taken; here that becomes a plain false with the socket closed
  // again.
  try {
    BindPort(sock_, discoveryPort);
  } catch (...) {
    CloseSocket(sock_);
    return false;
  }
  HostAnswer a;
  a.Port = static_cast<uint16_t>(tcpPort);
  a.Address = address;
  a.Name = name;
  answer_ = a.toBytes();
  return true;
}

void DiscoveryAnswerer::Close() { CloseSocket(sock_); }

uint16_t DiscoveryAnswerer::LocalPort() const { return sock_ >= 0 ? net::LocalPort(sock_) : 0; }

uint16_t DiscoveryFinder::LocalPort() const { return sock_ >= 0 ? net::LocalPort(sock_) : 0; }

int DiscoveryAnswerer::Poll() {
  int answered = 0;
  char buffer[64];
  // Bounded: a flood of queries cannot hold the frame.
  for (int i = 0; i < 16 && sock_ >= 0; i++) {
    Address from;
    long n = ReceiveBytes(sock_, buffer, sizeof buffer, &from);
    if (n < 0) break;
    // Skipped datagrams use up one of the 16 passes too.
    if (std::string(buffer, static_cast<size_t>(n)) != kDiscoveryQuery || from.Port == 0) continue;
    if (SendBytesTo(sock_, answer_, from) > 0) answered++;
  }
  return answered;
}

DiscoveryFinder::~DiscoveryFinder() { Close(); }

bool DiscoveryFinder::Open(uint32_t target, uint16_t discoveryPort, bool loopbackOnly) {
  Close();
  target_ = target;
  port_ = discoveryPort;
  loopbackOnly_ = loopbackOnly;
  queried_ = false;
  hosts_.clear();
  sock_ = OpenDatagram();
  if (sock_ < 0) return false;
  SetBroadcast(sock_);
  return true;
}

void DiscoveryFinder::Close() {
  CloseSocket(sock_);
  hosts_.clear();
}

void DiscoveryFinder::Poll(uint32_t now) {
  if (sock_ < 0) return;
  // The unsigned difference survives the clock's wrap: a last query at 0xFFFFFF00 and now at 0x2E8
  // give 1000, so a query is due. queried_ makes the first Poll after Open send at once.
  if (!queried_ || now - lastQuery_ >= kQueryEvery) {
    std::vector<uint32_t> targets = {target_};
    if (target_ == kBroadcast) {
      // A network without a default route refuses 255.255.255.255; each
      // interface's own broadcast gets through.
      targets = BroadcastAddresses();
      targets.push_back(kLoopbackBroadcast);
    }
    lastRoundSent_ = 0;
    for (uint32_t to : targets)
      if (MaySend(to, loopbackOnly_) && SendBytesTo(sock_, kDiscoveryQuery, {to, port_}) > 0) lastRoundSent_++;
    sent_ += lastRoundSent_;
    queried_ = true;
    // Set even when no send succeeded, so a dead network is tried once per interval and not every
    // frame.
    lastQuery_ = now;
  }
  char buffer[128];
  for (int i = 0; i < 32; i++) {
    Address from;
    long n = ReceiveBytes(sock_, buffer, sizeof buffer, &from);
    if (n < 0) break;
    HostAnswer a;
    if (!HostAnswer::Read(std::string(buffer, static_cast<size_t>(n)), &a) || from.Number == 0) continue;
    auto same = [&](const FoundHost& h) { return h.Address == from.Number && h.Port == a.Port; };
    auto it = std::find_if(hosts_.begin(), hosts_.end(), same);
    if (it == hosts_.end()) {
      // A full list turns away new hosts only; known ones are still refreshed below.
      if (hosts_.size() >= kMostHosts) continue;
      hosts_.push_back({from.Number, a.Port, a.Name, now});
    } else {
      it->Name = a.Name;
      it->LastHeard = now;
    }
  }
  // Runs after the answers are taken, so one that just came in saves its host. A host last heard
  // at 5000 stays at 7999 and goes at 8000.
  hosts_.erase(std::remove_if(hosts_.begin(), hosts_.end(),
                              [&](const FoundHost& h) { return now - h.LastHeard >= kForgetAfter; }),
               hosts_.end());
}

}  // namespace net
