// This machine's own IPv4 addresses, for the host's waiting screen.
#pragma once

#include <string>
#include <vector>

namespace net {

// The dotted-decimal addresses of the interfaces that are up, without
// loopback, each once, in the order the system lists them.
std::vector<std::string> LocalAddresses();

}  // namespace net
