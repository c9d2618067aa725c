// The other player's messages cut from the connection's stream: the stream
// has no boundaries, so one read can bring a choice and the first record
// together, several records, half a record, or an answer glued to a
// record. These read them back whole, in order, from the bytes kept for
// the connection (Tcp::Stream).
#pragma once

#include <cstdint>

#include "net/stream_buffer.h"
#include "shell/netplay.h"

namespace netplay {

// Selection screen: the other player's choice, its first four bytes, a row
// of the vehicle table (any other number is ignored). With `all` every
// whole choice waiting is taken and the newest row counts (the other side
// cannot have started its match yet); without it only up to the first
// row, and whatever follows stays for the match.
bool TakeChoice(net::StreamBuffer& in, bool all, uint32_t* row);

// What a frame of a match takes from the stream: the newest whole record
// that makes sense (bRecord), and an answer (1 "RETRY", -1 "FINISH") if
// one came, wherever it fell.
struct MatchInput {
  bool bRecord = false;
  SendInfo Newest;
  unsigned Records = 0;  // whole records taken, the newest among them
  int Answer = 0;
};
MatchInput TakeMatch(net::StreamBuffer& in);

// After the match: an answer found anywhere in what arrived (1, -1), or 0;
// the bytes before it (late records) are dropped, the bytes after it stay.
int TakeAnswer(net::StreamBuffer& in);

// True when 44 bytes can be a record an honest peer sent: no key bits but
// the seven, every number finite, and no position or life so small that
// only misaligned bytes make it (1e-28 is not a place in an arena).
bool Plausible(const char* bytes);

}  // namespace netplay
