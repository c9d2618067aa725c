// The network channel as the game shell sees it. The channel itself is not
// wired in yet: these are the calls it will answer.
#include "shell/netlink.h"

namespace netlink {

void Host() {}
void Call(const std::string&) {}
Join Poll() { return Join::Waiting; }
void Leave() {}
void SendChoice(uint32_t) {}
bool ReceiveChoice(uint32_t*) { return false; }
void SendAnswer(bool) {}
int ReceiveAnswer() { return 0; }
void Exchange(const uint8_t*) {}
unsigned SendFailures() { return 0; }

}  // namespace netlink
