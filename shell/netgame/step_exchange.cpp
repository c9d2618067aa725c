// The wire forms of the step exchange between two copies of this game.
#include "shell/netgame/step_exchange.h"

#include <algorithm>
#include <cmath>

#include "battle/unit.h"
#include "math/bytes.h"

namespace netplay {

namespace {

// Turns offers and step records into bytes and back, and sorts a copy's stream into heartbeats,
// answers and repeated offers. Stream input can arrive in pieces, so FrontIs tells a partial
// message from a wrong one and TakeCopyStream leaves the partial one buffered for a later call. A
// step record must be whole: StepRecord::Read refuses one whose length disagrees with its own
// counts. NewestRecord then judges sequence numbers alone.
bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float f) { return std::isfinite(f); });
}

void PutVector(std::string& out, float a, float b, float c) {
  bytes::PutF32(out, a);
  bytes::PutF32(out, b);
  bytes::PutF32(out, c);
}

// The row is checked against the vehicle table, so four bytes of text such as a mark do not pass
// as a choice.
bool IsRow(std::string_view bytes) { return bytes.size() >= 4 && bytes::U32(bytes, 0) < unit::UData.size(); }

}  // namespace

std::string OfferBytes(uint32_t row, uint16_t port) {
  std::string out = ChoiceBytes(row) + kOfferMark;
  bytes::PutU16(out, kStepVersion);
  bytes::PutU16(out, port);
  return out;
}

// Compares only the shared length: "RET" against "RETRY" gives Start, "RETRYX" gives Whole. Empty
// bytes give Start for a non-empty message.
Front FrontIs(std::string_view bytes, std::string_view message) {
  size_t n = std::min(bytes.size(), message.size());
  if (bytes.substr(0, n) != message.substr(0, n)) return Front::Other;
  return n == message.size() ? Front::Whole : Front::Start;
}

// Consumes messages until the buffer is empty or holds only a beginning. Heartbeats and offers add
// up, while a later answer replaces an earlier one.
CopyInput TakeCopyStream(net::StreamBuffer& in) {
  CopyInput got;
  for (;;) {
    std::string_view bytes = in.View();
    if (bytes.empty()) break;
    bool waiting = false, taken = false;
    for (const std::string* message : {&kHeartbeat, &kRetry, &kFinish}) {
      Front f = FrontIs(bytes, *message);
      if (f == Front::Whole) {
        in.Drop(message->size());
        if (message == &kHeartbeat) got.Heartbeats++;
        else got.Answer = message == &kRetry ? 1 : -1;
        taken = true;
        break;
      }
      waiting = waiting || f == Front::Start;
    }
    if (taken) continue;
    // A choice sent again: the row, and its offer behind it.
    if (IsRow(bytes)) {
      Front f = FrontIs(bytes.substr(4), kOfferMark);
      if (f == Front::Whole && bytes.size() >= kOfferSize) {
        in.Drop(kOfferSize);
        got.Offers++;
        continue;
      }
      // Fewer than 12 bytes of a matching offer stay buffered, row included. A row followed by
      // something else loses just its four bytes, and what follows is examined afresh.
      if (f != Front::Other || bytes.size() == 4) break;  // the rest is on its way
      in.Drop(4);
      continue;
    }
    // One to three bytes may be the low end of a row still arriving, so they are kept too.
    if (waiting || (bytes.size() < 4 && static_cast<uint8_t>(bytes[0]) < unit::UData.size())) break;
    // Bytes that are no message: look again where the next read began.
    in.Drop(std::max<size_t>(in.NextReadStart(1), 1));
  }
  return got;
}

std::string StepRecord::toBytes() const {
  std::string out;
  out.reserve(MostSize);
  out += "WRXR";
  // Counts are capped at the array sizes, so the loops below stay inside them and the written
  // counts match what follows.
  size_t shots = std::min<size_t>(Shots, MostShots), strikes = std::min<size_t>(Strikes, MostStrikes);
  bytes::Put(out, Match, 1);
  bytes::Put(out, static_cast<uint32_t>(shots), 1);
  bytes::Put(out, bEcho ? 1 : 0, 1);
  bytes::Put(out, static_cast<uint32_t>(strikes), 1);
  for (uint32_t v : {Seq, WorldMs, SentMs, EchoMs, HeldMs}) bytes::PutU32(out, v);
  out += State.toBytes();
  for (size_t i = 0; i < shots; i++) {
    const ShotEvent& s = Shot[i];
    bytes::PutU32(out, s.Id);
    bytes::PutU32(out, s.WorldMs);
    PutVector(out, s.At.X, s.At.Y, s.At.Z);
    PutVector(out, s.Heading.Pitch, s.Heading.Yaw, s.Heading.Roll);
    bytes::Put(out, s.Large, 1);
  }
  for (size_t i = 0; i < strikes; i++) bytes::PutU32(out, Struck[i]);
  return out;
}

bool StepRecord::Read(std::string_view bytes, StepRecord* out) {
  if (bytes.size() < HeadSize + SendInfo::Size || bytes.substr(0, 4) != "WRXR") return false;
  size_t shots = static_cast<uint8_t>(bytes[5]), strikes = static_cast<uint8_t>(bytes[7]);
  // The exact length keeps the fixed offsets below in bounds: one shot and two strikes need 28 +
  // 44 + 33 + 8 = 113 bytes.
  if (shots > MostShots || strikes > MostStrikes ||
      bytes.size() != HeadSize + SendInfo::Size + shots * ShotEvent::Size + strikes * 4)
    return false;
  // Filled separately, so a refused record leaves the caller's untouched.
  StepRecord r;
  r.Match = static_cast<uint8_t>(bytes[4]);
  r.Shots = static_cast<uint8_t>(shots);
  r.bEcho = bytes[6] != 0;
  r.Strikes = static_cast<uint8_t>(strikes);
  r.Seq = bytes::U32(bytes, 8);
  r.WorldMs = bytes::U32(bytes, 12);
  r.SentMs = bytes::U32(bytes, 16);
  r.EchoMs = bytes::U32(bytes, 20);
  r.HeldMs = bytes::U32(bytes, 24);
  if (!SendInfo::Read(bytes.substr(HeadSize, SendInfo::Size), &r.State)) return false;
  size_t at = HeadSize + SendInfo::Size;
  for (size_t i = 0; i < shots; i++, at += ShotEvent::Size) {
    ShotEvent& s = r.Shot[i];
    s.Id = bytes::U32(bytes, at);
    s.WorldMs = bytes::U32(bytes, at + 4);
    s.At = {bytes::F32(bytes, at + 8), bytes::F32(bytes, at + 12), bytes::F32(bytes, at + 16)};
    s.Heading = {bytes::F32(bytes, at + 20), bytes::F32(bytes, at + 24), bytes::F32(bytes, at + 28)};
    s.Large = static_cast<uint8_t>(bytes[at + 32]);
    if (!Finite({s.At.X, s.At.Y, s.At.Z, s.Heading.Pitch, s.Heading.Yaw, s.Heading.Roll})) return false;
  }
  for (size_t i = 0; i < strikes; i++, at += 4) r.Struck[i] = bytes::U32(bytes, at);
  *out = r;
  return true;
}

bool NewestRecord::Take(uint32_t seq) {
  // The signed difference survives wrap-around: 2 after 0xFFFFFFFE gives 4 and is newer; a repeat
  // gives 0 and is refused. The first number after Clear is accepted whatever its value.
  if (any_ && static_cast<int32_t>(seq - newest_) <= 0) return false;
  any_ = true;
  newest_ = seq;
  return true;
}

}  // namespace netplay
