// Network play over the stream channel: the messages the two players
// exchange (the vehicle choice, the 44-byte state record, the empty probe,
// the end-of-match answers), how each is read back, and the record's
// effect on the other player's vehicle. The game shell reaches the channel
// through netlink (shell/netgame/netlink.h), whose calls are answered here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "math/vector.h"

class netunit;

namespace netplay {

// The state of the sender's vehicle, sent once a frame or once per message
// received. Little-endian; floats are IEEE single precision.
struct SendInfo {
  static constexpr size_t Size = 44;
  // Bit 0 Left, 1 Up, 2 Right, 3 Down, 4 Z, 5 X, 6 C held.
  uint32_t Keys = 0;
  Vector Location;
  Rotator Rotation;
  Vector Velocity;
  float Life = 0;

  // The 44 bytes of the record.
  std::string toBytes() const;
  // Reads the first 44 bytes of a message; false when it is shorter or any
  // of its numbers is not finite (such a record is not applied).
  static bool Read(std::string_view bytes, SendInfo* out);
};

// The seven held keys as the record's bit set.
uint32_t KeyBits(const uint8_t* keys);
// The record of this frame: the held keys and, when the local player's
// vehicle exists, its place, heading, motion and life.
SendInfo LocalState(const uint8_t* keys);
// The record's controls and state onto the other player's vehicle, cut to
// what an honest peer can send: the place inside the arena and a height
// band, the speed below the fastest dash, the life between 0 and its
// vehicle's strength with twenty repairs. Once the vehicle is dying its
// death jump plays out here and records no longer move it. With
// `shotsFromAfar` its shots come as events (shell/netgame/shot_events.h)
// and its fire key fires nothing here. `sentMs` is the sender's world clock
// when it made the record (-1 where the exchange does not carry it).
void Apply(const SendInfo& info, netunit& remote, bool shotsFromAfar = false, int64_t sentMs = -1);
// The link's measured round trip in milliseconds (-1 while unknown), half
// of it in seconds (0 while unknown), a message heard now (ms), and a new
// match's fresh start.
int RoundTripMs();
float OneWaySeconds();
void HeardAt(uint32_t ms);
// A round trip measured outright (the step exchange's echoed clocks), ms.
void RoundTripSample(float ms);
void ForgetRoundTrip();
// The most life an honest peer's vehicle of that strength can have.
float MostLife(float strength);

// The vehicle choice: the row as four bytes.
std::string ChoiceBytes(uint32_t row);

inline const std::string kRetry = "RETRY";
inline const std::string kFinish = "FINISH";
// 1 for exactly "RETRY", -1 for exactly "FINISH", 0 for anything else.
int ReadAnswer(const std::string& message);

// This machine's IPv4 addresses (not loopback) as the host's waiting screen
// shows them, found once when hosting starts; empty before that.
const std::vector<std::string>& HostAddresses();

}  // namespace netplay
