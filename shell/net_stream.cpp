// Whole messages from the connection's stream.
#include "shell/net_stream.h"

#include <cmath>
#include <cstring>
#include <string>

#include "battle/unit.h"

namespace netplay {

namespace {

uint32_t U32At(const char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
  return v;
}

float FloatAt(const char* p) {
  uint32_t v = U32At(p);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// A plausible record's 44 bytes, read without a copy.
void ReadAt(const char* p, SendInfo* out) {
  float f[10];
  for (int i = 0; i < 10; i++) f[i] = FloatAt(p + 4 + 4 * i);
  out->Keys = U32At(p);
  out->Location = {f[0], f[1], f[2]};
  out->Rotation = {f[3], f[4], f[5]};
  out->Velocity = {f[6], f[7], f[8]};
  out->Life = f[9];
}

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
  size_t at = 0;
  while (end - at >= SendInfo::Size) {
    if (Plausible(bytes.data() + at)) {
      ReadAt(bytes.data() + at, &out->Newest);
      out->bRecord = true;
      at += SendInfo::Size;
    } else {
      at = in.NextReadStart(at + 1);
      if (at > end) at = end;
    }
  }
  return at;
}

}  // namespace

bool Plausible(const char* bytes) {
  if (U32At(bytes) >= 128) return false;
  for (int i = 0; i < 10; i++) {
    float f = FloatAt(bytes + 4 + 4 * i);
    if (!std::isfinite(f)) return false;
    bool placeOrLife = i < 3 || i == 9;
    if (placeOrLife && f != 0 && std::fabs(f) < 1e-20f) return false;
  }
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
