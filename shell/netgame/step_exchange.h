// The step exchange two copies of this game play when both offer it on the
// selection screen. A peer that speaks only the plain exchange never sees
// anything but what it expects:
//   - The offer is the vehicle choice itself, four bytes, followed in the
//     same write by kOfferMark, the version and the sender's datagram
//     port (12 bytes). A reader of the plain exchange takes the first four
//     bytes of what arrives, the row, and leaves the rest.
//   - Only once the other side is known to be a copy (its offer or its
//     heartbeat came) does the stream carry anything else: a heartbeat
//     four times a second on every network screen, and the answers.
//   - In the match one StepRecord goes out every world step as a datagram
//     to the other side's datagram port: a sequence number, the sender's
//     world clock, the times that measure the round trip, the 44-byte state
//     record, the sender's latest shots and the latest of them it saw
//     strike the receiver's vehicle. The newest record wins; an
//     older or repeated one is dropped, so a lost datagram is replaced by
//     the next one and a drop holds the other vehicle no longer than it lasts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "math/vector.h"
#include "net/stream_buffer.h"
#include "shell/netgame/netplay.h"

namespace netplay {

inline const std::string kOfferMark = "WRXE";
constexpr uint16_t kStepVersion = 1;
constexpr size_t kOfferSize = 12;
inline const std::string kHeartbeat = "WRXH";
constexpr uint32_t kHeartbeatMs = 250;

// What came with the other side's choice.
struct Offer {
  bool bMade = false;  // a copy of this game offering the step exchange
  uint16_t Version = 0;
  uint16_t Port = 0;  // its datagram port
};
// The choice with the offer: the row, the mark, the version and the port.
std::string OfferBytes(uint32_t row, uint16_t port);

// How the bytes at the front of a stream stand against one message: all
// of it is there, only its start is (wait for the rest), or it is not it.
enum class Front { Whole, Start, Other };
Front FrontIs(std::string_view bytes, std::string_view message);

// A copy's stream in a match and on the end-of-match screen: heartbeats,
// choices sent again (with their offers) and the answers. Anything else is
// dropped up to the next read; half a message waits for its rest.
struct CopyInput {
  int Answer = 0;  // 1 "RETRY", -1 "FINISH", 0 none
  unsigned Heartbeats = 0;
  unsigned Offers = 0;
};
CopyInput TakeCopyStream(net::StreamBuffer& in);

// A shot the sender's vehicle fired: where, which way, when (world clock).
struct ShotEvent {
  static constexpr size_t Size = 33;
  uint32_t Id = 0;
  uint32_t WorldMs = 0;
  Vector At;
  Rotator Heading;
  uint8_t Large = 0;  // the fifth vehicle's large slow shot
};

struct StepRecord {
  static constexpr size_t HeadSize = 28;
  static constexpr size_t MostShots = 4;
  static constexpr size_t MostStrikes = 4;
  static constexpr size_t MostSize = HeadSize + SendInfo::Size + MostShots * ShotEvent::Size + MostStrikes * 4;
  uint8_t Match = 0;    // the match on this connection it belongs to
  bool bEcho = false;   // EchoMs and HeldMs hold something
  uint32_t Seq = 0;
  uint32_t WorldMs = 0;  // the sender's world clock
  uint32_t SentMs = 0;   // the sender's clock when it went out
  uint32_t EchoMs = 0;   // the newest SentMs the sender had taken from us
  uint32_t HeldMs = 0;   // how long the sender had held it
  SendInfo State;
  uint8_t Shots = 0;
  std::array<ShotEvent, MostShots> Shot;
  // The ids of the receiver's shots the sender saw strike its vehicle.
  uint8_t Strikes = 0;
  std::array<uint32_t, MostStrikes> Struck{};

  std::string toBytes() const;
  // False for anything but a whole record with finite numbers.
  static bool Read(std::string_view bytes, StepRecord* out);
};

// Newest wins: true when seq is newer than every sequence number taken
// since the last Clear (numbers wrap around).
class NewestRecord {
 public:
  bool Take(uint32_t seq);
  void Clear() { any_ = false; }

 private:
  bool any_ = false;
  uint32_t newest_ = 0;
};

}  // namespace netplay
