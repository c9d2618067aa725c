// libFuzzer target for what the other player can send: the input is a
// header byte (bit 0: this side is the client; bits 1-3: this side's
// vehicle row) and then messages, each a two-byte little-endian length (one
// read takes at most the channel's buffer) and its bytes. The first
// messages reach the selection screen until one is the other player's
// choice; with it the network arena is built on the first stage, and every
// later message is taken as the match takes it (a record moves the other
// vehicle, an early answer is kept), one frame each.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/unit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "fuzz/support.h"
#include "math/vector.h"
#include "net/Udp.h"
#include "shell/netgame/netplay.h"
#include "stage/map.h"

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

  uint32_t row = 0;
  bool chosen = false;
  for (int i = 0; i < kSelectionMessages && !chosen && Next(data, size, &at, &message); i++)
    chosen = netplay::ReadChoice(message, &row);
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

  for (int i = 0; i < kMatchMessages && Next(data, size, &at, &message); i++) {
    int before = m->RemoteAnswer;
    netplay::TakeMatchMessage(message);
    int answer = message == "RETRY" ? 1 : message == "FINISH" ? -1 : 0;
    if (!m->bReceivedState || netplay::ReadAnswer(message) != answer ||
        m->RemoteAnswer != (answer != 0 ? answer : before))
      __builtin_trap();
    fuzz::Frame();
  }
  fuzz::ClearActors();
  m->NetPlay = 0;
  return 0;
}
