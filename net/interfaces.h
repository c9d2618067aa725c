// This machine's own IPv4 addresses, for the host's waiting screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace net {

// The dotted-decimal addresses of the interfaces that are up, without
// loopback, each once, in the order the system lists them.
std::vector<std::string> LocalAddresses();
// The broadcast address of every interface that is up and can broadcast
// (not loopback), each once, as address numbers.
std::vector<uint32_t> BroadcastAddresses();

}  // namespace net
