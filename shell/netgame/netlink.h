// The game shell's calls into the network channel, all in one place: the
// network menu, the selection screen and the match reach the channel only
// through these. Until the channel exists they answer as a network with no
// other player on it: nobody calls, no call is answered, nothing arrives.
#pragma once

#include <cstdint>
#include <string>

namespace netlink {

enum class Join { Waiting, Connected, Failed };

// Host: start waiting for a caller.
void Host();
// Client: start calling the host at the dotted-decimal address.
void Call(const std::string& address);
// The same on the given port (a host found on the LAN); 0 for SendPort.
void CallAt(const std::string& address, uint32_t port);
// Once a frame while the network menu has a host waiting or a client calling.
Join Poll();
// Leaving network play from a menu: stop waiting for a caller, abandon a
// call under way, or drop the connection.
void Leave();

// The local vehicle choice on the selection screen.
void SendChoice(uint32_t row);
// True when the other player's choice arrived; *row is its vehicle row.
bool ReceiveChoice(uint32_t* row);

// The end-of-match answer: retry or finish.
void SendAnswer(bool retry);
// The other player's answer if one arrived: 1 retry, -1 finish, 0 nothing.
int ReceiveAnswer();

// The per-frame state exchange of a running network match.
void Exchange(const uint8_t* keys);
// Consecutive sends that failed.
unsigned SendFailures();
// The other side closed or reset the connection.
bool PeerLost();
// ... by closing it (it left).
bool PeerClosed();
// Bytes ever received over the connection.
uint64_t BytesIn();
// The other side's whole records ever taken in a match.
uint64_t RecordsIn();
// The measured round trip in milliseconds, or -1 while none is known.
int RoundTripMs();
// The step exchange with another copy of this game (shell/netgame/
// step_exchange.h): whether this game offers it (on unless told off), the
// other side is known to be a copy that offers it too, and the match of
// this connection plays it (both offered, the datagram sides are tied).
void OfferSteps(bool on);
bool PeerIsCopy();
bool Extended();
// Once a step on every network screen: a heartbeat on the stream four
// times a second, once the other side is known to be a copy.
void Beat();
// Why the last call failed, for the network menu ("No answer from ..."),
// or empty.
std::string CallFailure();

}  // namespace netlink
