// libFuzzer target for what the other player can send: the input is a
// header byte (bit 0: this side is the client; bits 1-3: this side's
// vehicle row) and then messages, each a two-byte little-endian length (one
// read takes at most the channel's buffer) and its bytes. The first
// messages reach the selection screen's reader until it takes the other
// player's choice; with it the network arena is built on the first stage,
// and every later message is one read of the match's reader (the newest
// whole record moves the other vehicle, an early answer is kept), one frame
// each. The messages go through the bytes kept for the connection, as the
// game reads them, so a message may also end or begin a record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/unit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "fuzz/support.h"
#include "math/vector.h"
#include "net/stream_buffer.h"
#include "net/Udp.h"
#include "shell/netgame/net_stream.h"
#include "shell/netgame/netplay.h"
#include "stage/stage.h"

namespace {

constexpr int kSelectionMessages = 4;
constexpr int kMatchMessages = 24;

// The next message, or false at the end of the input.
bool Next(const uint8_t* data, size_t size, size_t* at, std::string* message) {
  if (*at + 2 > size) return false;
  size_t length = data[*at] | size_t{data[*at + 1]} << 8;
  *at += 2;
  if (length > Udp::BufferSize) length = Udp::BufferSize;
  if (length > size - *at) length = size - *at;
  message->assign(reinterpret_cast<const char*>(data + *at), length);
  *at += length;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  if (size == 0) return 0;
  Mother* m = Actor::M;
  size_t at = 1;
  std::string message;

  net::StreamBuffer in;
  uint32_t row = 0;
  bool chosen = false;
  for (int i = 0; i < kSelectionMessages && !chosen && Next(data, size, &at, &message); i++) {
    in.Add(message.data(), message.size());
    chosen = netplay::TakeChoice(in, false, &row);
  }
  if (!chosen) return 0;
  if (row >= unit::UData.size()) __builtin_trap();

  vector::Seed(1);
  fuzz::ClearActors();
  m->NetPlay = 1;
  m->PlayerSide = data[0] & 1;
  m->SelectedVehicle = static_cast<int>((data[0] >> 1 & 7) % unit::UData.size());
  m->RemoteVehicle = static_cast<int>(row);
  m->bRemoteReady = m->bLocalReady = 1;
  m->bReceivedState = m->RemoteAnswer = 0;
  m->OutcomeTime = 0;
  auto s = fuzz::Stage();
  if (!s->LoadStage("stage01.stg")) __builtin_trap();
  s->ChangeStageNet();

  netplay::MatchReader reader;
  for (int i = 0; i < kMatchMessages && Next(data, size, &at, &message); i++) {
    in.Add(message.data(), message.size());
    netplay::TakeMatchStream(in, reader);
    // An answer, when one came, is one of the two; once the first boundary
    // is found no more is kept than could still be the start of a record
    // or an answer.
    if (m->RemoteAnswer < -1 || m->RemoteAnswer > 1 ||
        (reader.bAligned && in.Size() > message.size() + netplay::SendInfo::Size))
      __builtin_trap();
    fuzz::Frame();
  }
  fuzz::ClearActors();
  m->NetPlay = 0;
  return 0;
}
