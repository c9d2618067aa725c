// The network menu's side of LAN discovery: a waiting host answers
// queries, a client at the address entry lists up to four hosts found
// (Up / Down pick one, Z joins it; an address can still be typed).
// Where queries go: the LAN broadcast, or the address `[Options]`
// names with DiscoveryAddress=; the UDP port: 8229 or DiscoveryPort=.
// Until SetDefaults says otherwise (the game in a window does) queries go
// only to loopback (127.255.255.255): tests and the headless runner never
// send a datagram off the machine.
#pragma once

#include <cstdint>
#include <vector>

#include "net/discovery.h"

class Ini;

namespace lan {

// The `[Options]` settings DiscoveryAddress and DiscoveryPort, when given
// and well formed (a bad value keeps the default, with one line on
// standard error, as every option does).
void ReadOptions(const Ini& ini, const std::string& fileName);
// Where queries go by default, and whether only loopback may be sent to.
void SetDefaults(uint32_t target, bool loopbackOnly);
uint32_t Target();
uint16_t Port();
bool LoopbackOnly();

// Once a frame: opens, polls or closes the answerer and the finder as the
// network menu's state asks.
void Frame(float dt);
// The hosts found and the one picked (-1: the typed address).
const std::vector<net::FoundHost>& Hosts();
// The last round of queries could be sent nowhere.
bool NoQuerySent();
int Picked();
// The client's keys at the address entry: Up / Down pick, Z on a picked
// host calls it. True when the key was taken here.
bool EntryKeys(const uint8_t* keys, const uint8_t* previous);
// Closes both sockets (leaving the menu, shutting down).
void Stop();

}  // namespace lan
