// Network play: the messages of a network game and the game shell's calls
// into the stream channel (test_::udp): the join from the network menu, the
// vehicle choices of the selection screen, the per-frame ping-pong of state
// records in a match, and the end-of-match answers. Without a channel (no
// start-up ran) the calls answer as a network with nobody on it.
#include "shell/netgame/netplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "battle/controls.h"
#include "core/registry.h"
#include "math/bytes.h"
#include "net/Udp.h"
#include "net/address.h"
#include "net/interfaces.h"
#include "net/socket.h"
#include "platform/platform.h"
#include "shell/netgame/net_stream.h"
#include "shell/netgame/netlink.h"
#include "shell/netgame/shot_events.h"
#include "shell/netgame/step_exchange.h"
#include "battle/shot.h"
#include "shell/common/globals.h"
#include "arena/map.h"

namespace netplay {

namespace {

using bytes::PutU32;
void PutFloat(std::string& out, float f) { bytes::PutF32(out, f); }
uint32_t GetU32(std::string_view in, size_t at) { return bytes::U32(in, at); }
float GetFloat(std::string_view in, size_t at) { return bytes::F32(in, at); }

std::vector<std::string> gHostAddresses;
// The round trip as the ping-pong of records measures it: the time from
// one message received to the next (each is the answer to our last
// record), smoothed; negative while unknown.
float gRoundTripMs = -1;
uint32_t gLastHeardMs = 0;
bool gHeardOnce = false;

// How far above and below the ground a vehicle can honestly be (a death
// jump rises about 1000 a second for a second), its fastest speed across
// the ground (a dash adds 2900 per unit of weight) and up or down.
constexpr float kLowest = -2000, kHighest = 4000, kFastest = 6000, kFastestUp = 2000;
// Every repair adds 50; twenty of them is more than a match drops.
constexpr float kRepairs = 20 * 50;

float Cut(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

// The arena's extent on the ground, from its map's rectangles; false
// without a map or rectangles.
bool ArenaBounds(float* sx, float* sz, float* ex, float* ez) {
  auto arena = Iterate<map>();
  if (!arena) return false;
  bool any = false;
  for (const auto* areas : {&arena->InAreas, &arena->OutAreas})
    for (const Area& a : *areas) {
      float lox = std::min(a[map::sx], a[map::ex]), hix = std::max(a[map::sx], a[map::ex]);
      float loz = std::min(a[map::sy], a[map::ey]), hiz = std::max(a[map::sy], a[map::ey]);
      if (!std::isfinite(lox) || !std::isfinite(hix) || !std::isfinite(loz) || !std::isfinite(hiz)) continue;
      *sx = any ? std::min(*sx, lox) : lox;
      *ex = any ? std::max(*ex, hix) : hix;
      *sz = any ? std::min(*sz, loz) : loz;
      *ez = any ? std::max(*ez, hiz) : hiz;
      any = true;
    }
  return any;
}

// A turn is 65536 units; a heading is kept within one turn either way.
float Heading(float v) { return std::fmod(v, 65536.0f); }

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

bool SendInfo::Read(std::string_view bytes, SendInfo* out) {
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
    // A vehicle the computer drives (the demonstration's rules) does what it decided.
    if (me->bComputerDriven) info.Keys = controls::ToBits(me->Drove);
    info.Location = me->Location;
    info.Rotation = me->Rotation;
    info.Velocity = me->Velocity;
    info.Life = me->Life;
  }
  return info;
}

float OneWaySeconds() { return gRoundTripMs < 0 ? 0 : gRoundTripMs / 2000; }

void HeardAt(uint32_t ms) {
  if (gHeardOnce) {
    float gap = static_cast<float>(ms - gLastHeardMs);
    gRoundTripMs = gRoundTripMs < 0 ? gap : gRoundTripMs * 0.8f + gap * 0.2f;
  }
  gHeardOnce = true;
  gLastHeardMs = ms;
}

void RoundTripSample(float ms) {
  gRoundTripMs = gRoundTripMs < 0 ? ms : gRoundTripMs * 0.9f + ms * 0.1f;
}

void ForgetRoundTrip() {
  gRoundTripMs = -1;
  gHeardOnce = false;
}

int RoundTripMs() { return gRoundTripMs < 0 ? -1 : static_cast<int>(std::lround(gRoundTripMs)); }

float MostLife(float strength) { return std::max(strength, 0.0f) + kRepairs; }

void Apply(const SendInfo& info, netunit& remote, bool shotsFromAfar, int64_t sentMs) {
  // The wreck falls by itself: nothing holds it in the air.
  if (remote.bDying || remote.Life <= 0) return;
  remote.bShotsFromAfar = shotsFromAfar;
  Controls held = controls::FromBits(info.Keys);
  if (shotsFromAfar) held.Fire = false;
  remote.Hold(held);
  Vector at = info.Location;
  Vector v = {Cut(info.Velocity.X, -kFastest, kFastest), Cut(info.Velocity.Y, -kFastestUp, kFastestUp),
              Cut(info.Velocity.Z, -kFastest, kFastest)};
  // At an edge no speed takes it further out, so the vehicle does not
  // coast out between records.
  auto edge = [](float* p, float* speed, float lo, float hi) {
    *p = Cut(*p, lo, hi);
    if ((*p <= lo && *speed < 0) || (*p >= hi && *speed > 0)) *speed = 0;
  };
  float sx = 0, sz = 0, ex = 0, ez = 0;
  if (ArenaBounds(&sx, &sz, &ex, &ez)) {
    edge(&at.X, &v.X, sx, ex);
    edge(&at.Z, &v.Z, sz, ez);
  }
  edge(&at.Y, &v.Y, kLowest, kHighest);
  remote.TakeState(at, {Heading(info.Rotation.Pitch), Heading(info.Rotation.Yaw), Heading(info.Rotation.Roll)}, v,
                   OneWaySeconds(), sentMs);
  remote.Life = Cut(info.Life, 0, MostLife(remote.Strength));
}

std::string ChoiceBytes(uint32_t row) {
  std::string out;
  PutU32(out, row);
  return out;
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
uint64_t gRecordsIn = 0;
// How this match reads the stream; every selection screen starts it anew.
netplay::MatchReader gReader;

uint32_t Now() { return platform::Get().GetTicks(); }

// The step exchange with another copy of this game, for one connection.
bool gOffering = true;  // this game offers it (the runner can say no)
struct Steps {
  bool bPeerCopy = false;  // the other side offered it, or beats
  uint16_t PeerPort = 0;   // its datagram port
  bool bBeaten = false;    // a heartbeat went out
  uint32_t BeatAt = 0;
  uint8_t Match = 0;       // matches begun on this connection
  bool bMatchBegun = false;
  uint32_t Seq = 0;
  netplay::NewestRecord Newest;
  bool bPeerSent = false;  // the other side's newest record's clock, and when it came
  uint32_t PeerSentMs = 0, PeerTakenAt = 0;
};
Steps gSteps;

// A new connection, or none: the other side is not known to be a copy.
void ForgetSteps(Tcp& c) {
  gSteps = Steps{};
  c.Side.close();
  c.Side.bConnected = false;
  c.Side.Buffers.clear();
}

bool Offering(const Tcp& c) { return gOffering && c.Side.Sock != net::NoSocket; }

// The datagrams waiting; with `into` the newest record of this match is
// kept there (true when one came), the rest dropped.
bool TakeDatagrams(Tcp& c, netplay::StepRecord* into) {
  static netplay::StepRecord r;
  bool got = false;
  while (c.Side.Receive()) {
    if (!into || !netplay::StepRecord::Read(c.Side.LastMessage(), &r) || r.Match != gSteps.Match ||
        !gSteps.Newest.Take(r.Seq))
      continue;
    *into = r;
    got = true;
    gRecordsIn++;
  }
  return got;
}

// One world step of a match between two copies: the stream's heartbeats
// and an early answer, the newest record of the step onto the other
// vehicle, and our record out as a datagram.
void ExchangeSteps(Tcp& c, const uint8_t* keys) {
  Mother* m = Actor::M;
  if (!gSteps.bMatchBegun) {
    gSteps.bMatchBegun = true;
    gSteps.Match++;
    gSteps.Newest.Clear();
    gSteps.bPeerSent = false;
    shot_events::BeginMatch();
    shot::OnFired = shot_events::Fired;
    shot::OnStruck = shot_events::Struck;
  }
  shot_events::Remember();
  c.ReceiveAll();
  netplay::CopyInput s = netplay::TakeCopyStream(c.Stream);
  if (s.Answer != 0) m->RemoteAnswer = s.Answer;
  static netplay::StepRecord in, out;
  uint32_t now = Now();
  if (TakeDatagrams(c, &in)) {
    m->bReceivedState = 1;
    if (auto remote = Iterate<netunit>()) {
      netplay::Apply(in.State, *remote, true, in.WorldMs);
      shot_events::Take(in, netplay::OneWaySeconds(), *remote);
    }
    gSteps.bPeerSent = true;
    gSteps.PeerSentMs = in.SentMs;
    gSteps.PeerTakenAt = now;
    if (in.bEcho) {
      uint32_t trip = now - in.EchoMs - in.HeldMs;
      if (trip < 10000) netplay::RoundTripSample(static_cast<float>(trip));
    }
  }
  out = {};
  out.Match = gSteps.Match;
  out.Seq = ++gSteps.Seq;
  out.WorldMs = static_cast<uint32_t>(m->WorldUs / 1000);
  out.SentMs = now;
  if (gSteps.bPeerSent) {
    out.bEcho = true;
    out.EchoMs = gSteps.PeerSentMs;
    out.HeldMs = now - gSteps.PeerTakenAt;
  }
  out.State = netplay::LocalState(keys);
  shot_events::Fill(out);
  c.Side.Send(out.toBytes());
}

}  // namespace

void OfferSteps(bool on) { gOffering = on; }

bool PeerIsCopy() {
  Tcp* c = Channel();
  return c && Offering(*c) && gSteps.bPeerCopy;
}

bool Extended() {
  Tcp* c = Channel();
  return PeerIsCopy() && c->Side.bConnected;
}

void Beat() {
  Tcp* c = Channel();
  if (!PeerIsCopy()) return;
  uint32_t now = Now();
  if (gSteps.bBeaten && now - gSteps.BeatAt < netplay::kHeartbeatMs) return;
  gSteps.bBeaten = true;
  gSteps.BeatAt = now;
  c->SendByList(netplay::kHeartbeat);
}

void Host() {
  netplay::gHostAddresses = net::LocalAddresses();
  if (Tcp* c = Channel()) c->bHost = true;
}

void Call(const std::string& address) { CallAt(address, 0); }

void CallAt(const std::string& address, uint32_t port) {
  Tcp* c = Channel();
  if (!c) return;
  c->bHost = false;
  c->CallPort = port;
  c->SendJoinCall(net::ParseAddress(address));
}

Join Poll() {
  Tcp* c = Channel();
  if (!c) return Join::Waiting;
  if (c->bHost ? c->AnswerJoinCall() : c->GetAnswer()) {
    ForgetSteps(*c);
    return Join::Connected;
  }
  if (c->bHost) return Join::Waiting;
  return c->bConnecting ? Join::Waiting : Join::Failed;
}

void Leave() {
  netplay::gHostAddresses.clear();
  Tcp* c = Channel();
  if (!c) return;
  // Stop waiting, abandon a call, and drop a connection already made: the
  // next host or call starts afresh.
  c->Cancel();
  // What the other side sent is read first, so that the close reaches it as
  // a clean end of the stream (it left), not as a reset.
  if (c->bConnected || c->bHost) {
    c->ReceiveAll();
    net::ShutdownSending(c->Sock);
  }
  c->close();
  c->bConnected = false;
  c->bPeerLost = c->bPeerClosed = false;
  c->Buffers.clear();
  c->Stream.Clear();
  gReader = {};
  ForgetSteps(*c);
}

void SendChoice(uint32_t row) {
  Tcp* c = Channel();
  if (!c) return;
  // The offer goes with every choice, made on a datagram port of its own.
  uint16_t port = gOffering ? c->Side.OpenSide() : 0;
  c->SendByList(port != 0 ? netplay::OfferBytes(row, port) : netplay::ChoiceBytes(row));
}

bool ReceiveChoice(uint32_t* row) {
  Tcp* c = Channel();
  if (!c) return false;
  c->ReceiveAll();
  TakeDatagrams(*c, nullptr);  // a match's stragglers
  gReader = {};
  gSteps.bMatchBegun = false;
  shot::OnFired = nullptr;
  shot::OnStruck = nullptr;
  netplay::ForgetRoundTrip();
  // Before this side has chosen the other cannot have started its match,
  // so every choice waiting is one; afterwards only the first is, and what
  // follows it (the first record) is the match's.
  netplay::ChoiceExtras extras;
  bool got = netplay::TakeChoice(c->Stream, !Actor::M->bLocalReady, row, &extras);
  if (gOffering) {
    if (extras.Heartbeats > 0) gSteps.bPeerCopy = true;
    if (got && extras.offer.bMade) {
      gSteps.bPeerCopy = true;
      gSteps.PeerPort = extras.offer.Port;
      if (c->Side.OpenSide() != 0) c->Side.TieSide({c->PeerAddress.Number, gSteps.PeerPort});
    }
  }
  return got;
}

void SendAnswer(bool retry) {
  if (Tcp* c = Channel()) c->SendByList(retry ? netplay::kRetry : netplay::kFinish);
}

int ReceiveAnswer() {
  Tcp* c = Channel();
  if (!c) return 0;
  c->ReceiveAll();
  if (Extended()) {
    TakeDatagrams(*c, nullptr);
    return netplay::TakeCopyStream(c->Stream).Answer;
  }
  // Late records are read whole and passed over; only an answer counts.
  return netplay::TakeMatch(c->Stream, gReader).Answer;
}

// Until the other side's first record arrives a record goes out every
// frame; from then on one record answers each message received, and a
// frame with nothing received sends only a probe, which keeps the failure
// count honest.
void Exchange(const uint8_t* keys) {
  Tcp* c = Channel();
  if (!c) return;
  if (Extended()) {
    ExchangeSteps(*c, keys);
    return;
  }
  Mother* m = Actor::M;
  // What the selection screen left after the other side's choice (its
  // first record, read together with it) counts as received in the first frame.
  bool received = c->ReceiveAll() || (!m->bReceivedState && c->Stream.Size() > 0);
  if (!received && m->bReceivedState) {
    c->SendByList(std::string());
    return;
  }
  c->SendByList(netplay::LocalState(keys).toBytes());
  if (!received) return;
  m->bReceivedState = 1;
  // The newest whole record of the frame moves the other vehicle; an
  // answer that came early is kept, so neither side waits for it forever.
  netplay::MatchInput in = netplay::TakeMatchStream(c->Stream, gReader);
  gRecordsIn += in.Records;
  // Only once the ping-pong runs does the time between messages measure the link.
  if (in.Records > 0) netplay::HeardAt(platform::Get().GetTicks());
}

unsigned SendFailures() {
  Tcp* c = Channel();
  return c ? c->SendFailures : 0;
}

bool PeerLost() {
  Tcp* c = Channel();
  return c && c->bPeerLost;
}

bool PeerClosed() {
  Tcp* c = Channel();
  return c && c->bPeerClosed;
}

uint64_t BytesIn() {
  Tcp* c = Channel();
  return c ? c->BytesIn : 0;
}

uint64_t RecordsIn() { return gRecordsIn; }

int RoundTripMs() { return netplay::RoundTripMs(); }

std::string CallFailure() {
  Tcp* c = Channel();
  if (!c || c->LastFailure == Tcp::CallFailure::None) return std::string();
  std::string to = net::AddressText(c->PeerAddress.Number);
  return c->LastFailure == Tcp::CallFailure::Refused ? "No game waiting at " + to : "No answer from " + to;
}

}  // namespace netlink
