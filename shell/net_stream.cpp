// Whole messages from the connection's stream.
#include "shell/net_stream.h"

#include <cmath>
#include <string>

#include "battle/unit.h"

namespace netplay {

namespace {

// Where the first answer in the bytes begins and which it is, or npos.
size_t FindAnswer(std::string_view bytes, int* answer) {
  size_t retry = bytes.find(kRetry), finish = bytes.find(kFinish);
  if (retry == std::string_view::npos && finish == std::string_view::npos) return retry;
  if (retry < finish) {
    *answer = 1;
    return retry;
  }
  *answer = -1;
  return finish;
}

size_t AnswerSize(int answer) { return answer == 1 ? kRetry.size() : kFinish.size(); }

// The whole records among the first `end` bytes: the newest plausible one
// into `out`. A front that makes no sense is skipped to the next read's
// start, where an honest peer's next record begins. Returns the bytes used.
size_t TakeRecords(const net::StreamBuffer& in, size_t end, MatchInput* out) {
  std::string_view bytes = in.View();
  size_t at = 0, newest = std::string_view::npos;
  while (end - at >= SendInfo::Size) {
    if (Plausible(bytes.data() + at)) {
      newest = at;
      out->Records++;
      at += SendInfo::Size;
    } else {
      at = in.NextReadStart(at + 1);
      if (at > end) at = end;
    }
  }
  // Only the newest counts: read in place, a plausible record is whole and finite.
  if (newest != std::string_view::npos) {
    SendInfo::Read(bytes.substr(newest, SendInfo::Size), &out->Newest);
    out->bRecord = true;
  }
  return at;
}

}  // namespace

bool Plausible(const char* bytes) {
  SendInfo s;
  if (!SendInfo::Read(std::string_view(bytes, SendInfo::Size), &s) || s.Keys >= 128) return false;
  for (float f : {s.Location.X, s.Location.Y, s.Location.Z, s.Life})
    if (f != 0 && std::fabs(f) < 1e-20f) return false;
  return true;
}

bool TakeChoice(net::StreamBuffer& in, bool all, uint32_t* row) {
  bool got = false;
  uint32_t value = 0;
  while ((all || !got) && in.TakeU32(&value)) {
    if (value < unit::UData.size()) {
      *row = value;
      got = true;
      continue;
    }
    // No row: the rest of that read is no choice either.
    in.Drop(in.NextReadStart(0));
  }
  return got;
}

MatchInput TakeMatch(net::StreamBuffer& in) {
  MatchInput result;
  for (;;) {
    int answer = 0;
    size_t at = FindAnswer(in.View(), &answer);
    if (at == std::string_view::npos) {
      in.Drop(TakeRecords(in, in.Size(), &result));
      return result;
    }
    // Records before the answer count; a piece too short for one is dropped.
    TakeRecords(in, at, &result);
    result.Answer = answer;
    in.Drop(at + AnswerSize(answer));
  }
}

int TakeAnswer(net::StreamBuffer& in) {
  int answer = 0;
  size_t at = FindAnswer(in.View(), &answer);
  if (at == std::string_view::npos) {
    // Keep what could be the start of an answer still on its way.
    size_t keep = kFinish.size() - 1;
    if (in.Size() > keep) in.Drop(in.Size() - keep);
    return 0;
  }
  in.Drop(at + AnswerSize(answer));
  return answer;
}

}  // namespace netplay
