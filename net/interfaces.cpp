// Lists the local interfaces' IPv4 addresses.
#include "net/interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

#include "net/address.h"

namespace net {

// Both functions walk the system's interface list, filter it by flags and address, and return each
// IPv4 result once; if the list cannot be had they return an empty vector. The list belongs to the
// caller of getifaddrs, so it is freed after the loop.
std::vector<std::string> LocalAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    uint32_t number = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    if (IsLoopback(number) || number == 0) continue;
    std::string text = AddressText(number);
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
  }
  freeifaddrs(list);
  return out;
}

std::vector<uint32_t> BroadcastAddresses() {
  std::vector<uint32_t> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_broadaddr) continue;
    // On Linux the broadcast field shares its storage with a point-to-point link's far address, so
    // IFF_BROADCAST must be set before it is read as a broadcast address.
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    uint32_t number = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr);
    if (number == 0 || IsLoopback(number)) continue;
    if (std::find(out.begin(), out.end(), number) == out.end()) out.push_back(number);
  }
  freeifaddrs(list);
  return out;
}

}  // namespace net
