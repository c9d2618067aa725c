// Whole messages from the connection's stream.
#include "shell/netgame/net_stream.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/enemyunit.h"
#include "battle/unit.h"
#include "math/bytes.h"
#include "core/mother.h"
#include "core/registry.h"

namespace netplay {

namespace {

constexpr int kWaitsForABoundary = 8;
constexpr size_t kMostLateChoices = 10;

bool StartsWith(std::string_view bytes, const std::string& what) { return bytes.substr(0, what.size()) == what; }

bool IsRow(std::string_view bytes, size_t at) { return bytes::U32(bytes, at) < unit::UData.size(); }

// After whole records the bytes may still begin, or be, an answer.
bool AnswerOrItsStart(std::string_view tail) {
  for (const std::string* answer : {&kRetry, &kFinish}) {
    size_t n = std::min(tail.size(), answer->size());
    if (tail.substr(0, n) == std::string_view(*answer).substr(0, n)) return true;
  }
  return false;
}

// The first boundary of a match: the bytes waiting are some late choices
// (whole rows), whole records, and nothing after them but an answer or its
// start. The fewest late choices that make it so count; a record after
// them must make sense.
bool FindFirstBoundary(net::StreamBuffer& in, MatchReader& reader) {
  std::string_view bytes = in.View();
  for (size_t lead = 0; lead <= 4 * kMostLateChoices && lead < bytes.size(); lead += 4) {
    if (lead > 0 && !IsRow(bytes, lead - 4)) break;
    size_t records = (bytes.size() - lead) / SendInfo::Size;
    std::string_view tail = bytes.substr(lead + records * SendInfo::Size);
    if (!tail.empty() && !AnswerOrItsStart(tail)) continue;
    if (records == 0 && tail.empty()) return false;  // only choices so far: the records are on their way
    if (records > 0 && !Plausible(bytes.data() + lead)) continue;
    in.Drop(lead);
    reader.LateChoices += static_cast<unsigned>(lead / 4);
    return true;
  }
  return false;
}

}  // namespace

bool Plausible(const char* bytes) {
  SendInfo s;
  if (!SendInfo::Read(std::string_view(bytes, SendInfo::Size), &s) || s.Keys >= 128) return false;
  for (float f : {s.Location.X, s.Location.Y, s.Location.Z, s.Life})
    if (f != 0 && std::fabs(f) < 1e-20f) return false;
  return true;
}

bool TakeChoice(net::StreamBuffer& in, bool all, uint32_t* row, ChoiceExtras* extras) {
  bool got = false;
  for (;;) {
    if (!all && got) break;
    std::string_view bytes = in.View();
    if (bytes.size() < 4) break;
    if (bytes.substr(0, 4) == kHeartbeat) {
      in.Drop(4);
      if (extras) extras->Heartbeats++;
      continue;
    }
    uint32_t value = bytes::U32(bytes, 0);
    if (value >= unit::UData.size()) {
      // No row: the rest of that read is no choice either.
      in.Drop(4);
      in.Drop(in.NextReadStart(0));
      continue;
    }
    Offer offer;
    Front mark = FrontIs(bytes.substr(4), kOfferMark);
    if (mark == Front::Whole) {
      if (bytes.size() < kOfferSize) break;  // the offer's rest is on its way
      offer.Version = bytes::U16(bytes, 8);
      offer.Port = bytes::U16(bytes, 10);
      offer.bMade = offer.Version == kStepVersion && offer.Port != 0;
      in.Drop(kOfferSize);
    } else if (mark == Front::Start && bytes.size() > 4) {
      break;  // the mark has begun to arrive
    } else {
      in.Drop(4);
    }
    *row = value;
    got = true;
    if (extras) extras->offer = offer;
  }
  return got;
}

MatchInput TakeMatch(net::StreamBuffer& in, MatchReader& reader) {
  MatchInput result;
  if (!reader.bAligned) {
    if (in.Size() == 0) return result;
    reader.bAligned = FindFirstBoundary(in, reader) || ++reader.Waits > kWaitsForABoundary;
    if (!reader.bAligned) return result;
  }
  size_t newest = 0;
  std::string kept;  // the newest record's bytes, taken off the stream
  for (;;) {
    std::string_view bytes = in.View();
    if (bytes.empty()) break;
    if (StartsWith(bytes, kRetry) || StartsWith(bytes, kFinish)) {
      result.Answer = StartsWith(bytes, kRetry) ? 1 : -1;
      in.Drop(result.Answer == 1 ? kRetry.size() : kFinish.size());
      continue;
    }
    if (bytes.size() < SendInfo::Size) break;  // the rest is on its way
    if (Plausible(bytes.data())) {
      kept.assign(bytes.data(), SendInfo::Size);
      newest = ++result.Records;
      in.Drop(SendInfo::Size);
      continue;
    }
    // Bytes that are no message: look again where the next read began.
    size_t next = in.NextReadStart(1);
    in.Drop(next);
  }
  // Half an answer or half a record waits for the rest; neither is taken.
  if (newest > 0) result.bRecord = SendInfo::Read(kept, &result.Newest);
  return result;
}

MatchInput TakeMatchStream(net::StreamBuffer& in, MatchReader& reader) {
  MatchInput got = TakeMatch(in, reader);
  if (got.bRecord) {
    if (auto remote = Iterate<netunit>()) Apply(got.Newest, *remote);
  }
  if (got.Answer != 0) Actor::M->RemoteAnswer = got.Answer;
  return got;
}

}  // namespace netplay
