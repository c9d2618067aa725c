// Network play: the messages of a network game and the game shell's calls
// into the stream channel (test_::udp): the join from the network menu, the
// vehicle choices of the selection screen, the per-frame ping-pong of state
// records in a match, and the end-of-match answers. Without a channel (no
// start-up ran) the calls answer as a network with nobody on it.
#include "shell/netplay.h"

#include <cmath>
#include <cstring>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "battle/controls.h"
#include "core/registry.h"
#include "net/Udp.h"
#include "net/address.h"
#include "net/interfaces.h"
#include "shell/netlink.h"
#include "shell/test_.h"

namespace netplay {

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutFloat(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  PutU32(out, v);
}

uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}

float GetFloat(const std::string& in, size_t at) {
  uint32_t v = GetU32(in, at);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

std::vector<std::string> gHostAddresses;

}  // namespace

std::string SendInfo::toBytes() const {
  std::string out;
  out.reserve(Size);
  PutU32(out, Keys);
  for (float f : {Location.X, Location.Y, Location.Z, Rotation.Pitch, Rotation.Yaw, Rotation.Roll, Velocity.X,
                  Velocity.Y, Velocity.Z, Life})
    PutFloat(out, f);
  return out;
}

bool SendInfo::Read(const std::string& bytes, SendInfo* out) {
  if (bytes.size() < Size) return false;
  float f[10];
  for (size_t i = 0; i < 10; i++) {
    f[i] = GetFloat(bytes, 4 + 4 * i);
    if (!std::isfinite(f[i])) return false;
  }
  out->Keys = GetU32(bytes, 0);
  out->Location = {f[0], f[1], f[2]};
  out->Rotation = {f[3], f[4], f[5]};
  out->Velocity = {f[6], f[7], f[8]};
  out->Life = f[9];
  return true;
}

uint32_t KeyBits(const uint8_t* keys) { return controls::ToBits(controls::FromKeys(keys, 1)); }

SendInfo LocalState(const uint8_t* keys) {
  SendInfo info;
  info.Keys = KeyBits(keys);
  if (auto me = Iterate<myunit>()) {
    info.Location = me->Location;
    info.Rotation = me->Rotation;
    info.Velocity = me->Velocity;
    info.Life = me->Life;
  }
  return info;
}

void Apply(const SendInfo& info, netunit& remote) {
  Controls c = controls::FromBits(info.Keys);
  remote.bLeft = c.Left;
  remote.bForward = c.Forward;
  remote.bRight = c.Right;
  remote.bBack = c.Back;
  remote.bShot = c.Fire;
  remote.bTrap = c.Trap;
  remote.bBoost = c.Boost;
  remote.Location = info.Location;
  remote.Rotation = info.Rotation;
  remote.Velocity = info.Velocity;
  remote.Life = info.Life;
}

std::string ChoiceBytes(uint32_t row) {
  std::string out;
  PutU32(out, row);
  return out;
}

bool ReadChoice(const std::string& message, uint32_t* row) {
  if (message.empty() || message.size() % 4 != 0) return false;
  uint32_t last = 0;
  for (size_t at = 0; at < message.size(); at += 4) {
    last = GetU32(message, at);
    if (last >= unit::UData.size()) return false;
  }
  *row = last;
  return true;
}

void TakeMatchMessage(const std::string& message) {
  Mother* m = Actor::M;
  SendInfo info;
  if (SendInfo::Read(message, &info)) {
    if (auto remote = Iterate<netunit>()) Apply(info, *remote);
  }
  m->bReceivedState = 1;
  // The other side's outcome can come first: its player may answer while
  // this side still exchanges records. The answer is kept, not lost, so
  // neither side waits for it forever.
  int answer = ReadAnswer(message);
  if (answer != 0) m->RemoteAnswer = answer;
}

int ReadAnswer(const std::string& message) {
  if (message == kRetry) return 1;
  if (message == kFinish) return -1;
  return 0;
}

const std::vector<std::string>& HostAddresses() { return gHostAddresses; }

}  // namespace netplay

namespace netlink {

namespace {

Tcp* Channel() { return test_::udp.get(); }

}  // namespace

void Host() {
  netplay::gHostAddresses = net::LocalAddresses();
  if (Tcp* c = Channel()) c->bHost = true;
}

void Call(const std::string& address) {
  Tcp* c = Channel();
  if (!c) return;
  c->bHost = false;
  c->SendJoinCall(net::ParseAddress(address));
}

Join Poll() {
  Tcp* c = Channel();
  if (!c) return Join::Waiting;
  if (c->bHost) return c->AnswerJoinCall() ? Join::Connected : Join::Waiting;
  if (c->GetAnswer()) return Join::Connected;
  return c->bConnecting ? Join::Waiting : Join::Failed;
}

void Leave() {
  netplay::gHostAddresses.clear();
  Tcp* c = Channel();
  if (!c) return;
  // Stop waiting, abandon a call, and drop a connection already made: the
  // next host or call starts afresh.
  c->Cancel();
  c->close();
  c->bConnected = false;
  c->Buffers.clear();
}

void SendChoice(uint32_t row) {
  if (Tcp* c = Channel()) c->SendByList(netplay::ChoiceBytes(row));
}

bool ReceiveChoice(uint32_t* row) {
  Tcp* c = Channel();
  if (!c || !c->Receive()) return false;
  return netplay::ReadChoice(c->LastMessage(), row);
}

void SendAnswer(bool retry) {
  if (Tcp* c = Channel()) c->SendByList(retry ? netplay::kRetry : netplay::kFinish);
}

int ReceiveAnswer() {
  Tcp* c = Channel();
  if (!c || !c->Receive()) return 0;
  return netplay::ReadAnswer(c->LastMessage());
}

// Until the other side's first record arrives a record goes out every
// frame; from then on one record answers each message received, and a
// frame with nothing received sends only a probe, which keeps the failure
// count honest.
void Exchange(const uint8_t* keys) {
  Tcp* c = Channel();
  if (!c) return;
  Mother* m = Actor::M;
  bool received = c->Receive();
  if (!received && m->bReceivedState) {
    c->SendByList(std::string());
    return;
  }
  c->SendByList(netplay::LocalState(keys).toBytes());
  // Only a message that arrived in this frame: before the first one the
  // channel's buffer holds nothing the other side sent.
  if (received) netplay::TakeMatchMessage(c->LastMessage());
}

unsigned SendFailures() {
  Tcp* c = Channel();
  return c ? c->SendFailures : 0;
}

}  // namespace netlink
