// The network channels: the datagram channel Udp and the stream channel Tcp
// the game plays over, with the two ports from the configuration.
#pragma once

#include <cstdint>

class Udp {
 public:
  static uint32_t port;   // a host listens here
  static uint32_t sport;  // a client connects here
  static constexpr uint32_t BufferSize = 1024;
  virtual ~Udp() = default;
};

class Tcp : public Udp {};
