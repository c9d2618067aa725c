// The other player's messages cut from the connection's stream: the stream
// has no boundaries, so one read can bring a choice and the first record
// together, several records, half a record, or an answer after a record.
// These read them back whole, in order, from the bytes kept for the
// connection (Tcp::Stream). A record or an answer is read only where a
// message ends: once the start of a match has found its first boundary,
// every message taken moves the boundary on by exactly its size.
#pragma once

#include <cstdint>

#include "net/stream_buffer.h"
#include "shell/netgame/netplay.h"
#include "shell/netgame/step_exchange.h"

namespace netplay {

// Selection screen: the other player's choice, its first four bytes, a row
// of the vehicle table (any other number is ignored). With `all` every
// whole choice waiting is taken and the newest row counts (the other side
// cannot have started its match yet); without it only up to the first
// row, and whatever follows stays for the match.
// A choice that carries an offer of the step exchange (shell/netgame/
// step_exchange.h) is taken whole, and a heartbeat of a copy of this game
// in front of a choice is passed over; `extras` (when given) tells of both.
struct ChoiceExtras {
  Offer offer;  // with the newest row taken
  unsigned Heartbeats = 0;
};
bool TakeChoice(net::StreamBuffer& in, bool all, uint32_t* row, ChoiceExtras* extras = nullptr);

// Where a match's reading of the stream stands; a new one for every match.
struct MatchReader {
  // The front of the stream is where a message begins.
  bool bAligned = false;
  // Looks at the stream while the first boundary was still unknown.
  int Waits = 0;
  // The choices the other side sent again after ours had started the
  // match, found in front of its first record and dropped.
  unsigned LateChoices = 0;
};

// What a frame of a match (or of the end-of-match screen) takes from the
// stream: the newest whole record that makes sense (bRecord), how many
// records came, and an answer (1 "RETRY", -1 "FINISH") if one came where
// a message begins.
struct MatchInput {
  bool bRecord = false;
  SendInfo Newest;
  unsigned Records = 0;  // whole records taken, the newest among them
  int Answer = 0;
};
// The match's first boundary: the bytes waiting are the other side's
// records, after any choices it sent again before its own match began
// (whole four-byte rows) and before any answer. Found from the count of
// bytes waiting, which only whole messages make; until it is found nothing
// is taken. After a few looks without one the front is taken as a
// boundary, and a record that makes no sense resynchronises at the next
// read, as any stray bytes do.
MatchInput TakeMatch(net::StreamBuffer& in, MatchReader& reader);
// A frame of a running match: TakeMatch's newest record goes onto the
// other player's vehicle, and an answer that came early is kept
// (RemoteAnswer), so neither side waits for it forever. Returns what it took.
MatchInput TakeMatchStream(net::StreamBuffer& in, MatchReader& reader);

// True when 44 bytes can be a record an honest peer sent: no key bits but
// the seven, every number finite, and no position or life so small that
// only misaligned bytes make it (1e-28 is not a place in an arena).
bool Plausible(const char* bytes);

}  // namespace netplay
