// Network play inside one process: the wire forms of the vehicle choice,
// the state record and the answers, which messages count as what, and the
// key handler's per-frame exchange over a real connection on 127.0.0.1
// with a raw socket playing the other player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <chrono>
#include <thread>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "net/Udp.h"
#include "net/interfaces.h"
#include "net/stream_buffer.h"
#include "render/subs.h"
#include "shell/netgame/net_watch.h"
#include "shell/screens/keys_panel.h"
#include "shell/netgame/net_stream.h"
#include "shell/netgame/netlink.h"
#include "shell/netgame/netplay.h"
#include "shell/netgame/step_exchange.h"
#include "math/bytes.h"
#include "net/socket.h"
#include "shell/screens/select.h"
#include "tests/net_fixture.h"
#include "tests/shell_fixture.h"

namespace {

using netplay::SendInfo;

std::string U32(uint32_t v) { return netplay::ChoiceBytes(v); }

std::string F32(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return U32(v);
}

// A record written out field by field, as the other side's program would.
std::string Record(uint32_t keys, Vector at, Rotator rot, Vector vel, float life) {
  return U32(keys) + F32(at.X) + F32(at.Y) + F32(at.Z) + F32(rot.Pitch) + F32(rot.Yaw) + F32(rot.Roll) +
         F32(vel.X) + F32(vel.Y) + F32(vel.Z) + F32(life);
}

TEST(NetplayWire, RecordBytesAreLittleEndianInFieldOrder) {
  SendInfo info;
  info.Keys = 0x45;
  info.Location = {1, -2, 3.5f};
  info.Rotation = {16384, -100, 0.25f};
  info.Velocity = {7, 8, 9};
  info.Life = 42;
  std::string bytes = info.toBytes();
  ASSERT_EQ(bytes.size(), 44u);
  EXPECT_EQ(bytes, Record(0x45, {1, -2, 3.5f}, {16384, -100, 0.25f}, {7, 8, 9}, 42));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x45\0\0\0", 4));
  EXPECT_EQ(bytes.substr(40), std::string("\0\0\x28\x42", 4)) << "42.0f";

  SendInfo back;
  ASSERT_TRUE(SendInfo::Read(bytes + "trailing", &back));
  EXPECT_EQ(back.toBytes(), bytes);
  EXPECT_EQ(U32(3), std::string("\x03\0\0\0", 4));
}

TEST(NetplayWire, RecordsWithNumbersThatAreNotFiniteAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"plain", Record(0, {1, 2, 3}, {}, {}, 100), true},
      {"huge but finite", Record(0, {3e38f, 0, 0}, {}, {}, 1), true},
      {"one byte short", Record(0, {1, 2, 3}, {}, {}, 100).substr(0, 43), false},
      {"empty", "", false},
      {"NaN location", Record(0, {nan, 0, 0}, {}, {}, 100), false},
      {"NaN yaw", Record(0, {}, {0, nan, 0}, {}, 100), false},
      {"infinite velocity", Record(0, {}, {}, {0, 0, -inf}, 100), false},
      {"infinite life", Record(0, {}, {}, {}, inf), false},
      {"all NaN", std::string(44, '\xFF'), false},
  };
  for (const Case& c : cases) {
    SendInfo out;
    EXPECT_EQ(SendInfo::Read(c.bytes, &out), c.ok) << c.what;
  }
}

// The selection screen's reader over the bytes kept for the connection:
// whole four-byte rows of the vehicle table. Before this side has chosen
// (all) every choice waiting counts and the newest wins; after it only the
// first does, and what follows stays for the match. A number that is no
// row makes the rest of its read no choice either.
TEST(NetplayWire, WhatCountsAsTheOtherPlayersChoice) {
  struct Case {
    const char* what;
    std::string bytes;
    bool all;
    bool ok;
    uint32_t row;
    size_t left;
  } cases[] = {
      {"row 0", U32(0), true, true, 0, 0},
      {"row 4, the last", U32(4), true, true, 4, 0},
      {"row 5 is past the table", U32(5), true, false, 0, 0},
      {"0xFFFFFFFF", U32(0xFFFFFFFFu), true, false, 0, 0},
      {"two confirmations read together: the newer", U32(1) + U32(3), true, true, 3, 0},
      {"after our choice: the first, the record behind it stays", U32(1) + Record(2, {10, 0, 20}, {}, {}, 80),
       false, true, 1, netplay::SendInfo::Size},
      {"a bad row ends its read", U32(1) + U32(9) + U32(2), true, true, 1, 0},
      {"three bytes wait for the fourth", U32(2).substr(0, 3), true, false, 0, 3},
      {"an answer", "RETRY", true, false, 0, 0},
      {"empty", "", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    net::StreamBuffer in;
    in.Add(c.bytes.data(), c.bytes.size());
    uint32_t row = 77;
    EXPECT_EQ(netplay::TakeChoice(in, c.all, &row), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(row, c.row) << c.what;
    }
    EXPECT_EQ(in.Size(), c.left) << c.what;
  }
}

TEST(NetplayWire, AnswersMustBeExact) {
  struct Case {
    std::string bytes;
    int answer;
  } cases[] = {
      {"RETRY", 1}, {"FINISH", -1}, {"retry", 0}, {"RETRYFINISH", 0}, {"RETR", 0},
      {Record(0, {}, {}, {}, 1) + "RETRY", 0}, {std::string("RETRY\0", 6), 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(netplay::ReadAnswer(c.bytes), c.answer) << c.bytes;
}

TEST(NetplayWire, HeldKeysBecomeTheRecordsBits) {
  struct Case {
    int key;
    uint32_t bit;
  } cases[] = {{key::Left, 1}, {key::Up, 2}, {key::Right, 4}, {key::Down, 8},
               {key::Z, 16}, {key::X, 32}, {key::C, 64},   {key::Escape, 0}};
  for (const Case& c : cases) {
    uint8_t keys[platform::kKeyCount] = {};
    keys[c.key] = 1;
    EXPECT_EQ(netplay::KeyBits(keys), c.bit) << c.key;
  }
}

// The key handler with no channel made, and the ports put back afterwards.
class KeysTestNet : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = Udp::port;
  }
  void TearDown() override {
    Udp::port = saved_;
    ShellTest::TearDown();
  }
  uint32_t saved_ = 0;
};

// The key handler with the game's channel connected to a raw socket.
class NetplayExchange : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    savedPort_ = Udp::port;
    savedSport_ = Udp::sport;
    unit::BuildTable();
    Udp::port = Udp::sport = nettest::FreePort();
    test_::udp = std::make_unique<Tcp>();
    ASSERT_TRUE(Listen());
    Connect();
  }
  // The game's client calls the raw socket's listener (again).
  void Connect() {
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
    Tcp& c = *test_::udp;
    c.bHost = false;
    c.SendJoinCall(net::Loopback);
    ASSERT_TRUE(nettest::Within([&] { return c.GetAnswer(); }));
    ASSERT_TRUE(nettest::Within([&] {
      peer_ = accept(listener_, nullptr, nullptr);
      return peer_ >= 0;
    }));
    Mother* m = Actor::M;
    m->NetPlay = 1;
    m->PlayerSide = 1;
  }
  // True once the game's end of the connection is closed (the peer reads
  // its end of the stream), within a second.
  bool PeerSeesClose() {
    return nettest::Within([&] {
      char buf[4096];
      ssize_t n = recv(peer_, buf, sizeof buf, MSG_DONTWAIT);
      return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
  }
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
    if (listener_ >= 0) close(listener_);
    test_::udp.reset();
    Udp::port = savedPort_;
    Udp::sport = savedSport_;
    ShellTest::TearDown();
  }

  bool Listen() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa = nettest::LoopbackAt(Udp::sport);
    return bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(listener_, 1) == 0;
  }

  void PeerSends(const std::string& bytes) {
    ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    // Wait until the game's end can read it all.
    ASSERT_TRUE(nettest::Waiting(test_::udp->Sock, static_cast<int>(bytes.size())));
  }

  // Everything the game sent so far.
  std::string PeerReads() {
    std::string got;
    char buf[4096];
    for (;;) {
      ssize_t n = recv(peer_, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }

  // A match of the client against the host's vehicle.
  std::shared_ptr<netunit> StartMatch() {
    Mother* m = Actor::M;
    m->Mode = world::GAME_PLAY;
    m->bStarted = 1;
    auto remote = Spawn<netunit>(nullptr);
    remote->Location = {500, 0, 500};
    remote->Life = 100;
    remote->Team = 0;
    auto me = Spawn<myunit>(nullptr);
    me->Location = {-300, 0, 40};
    me->Life = 64;
    me->Team = 1;
    return remote;
  }

  int listener_ = -1, peer_ = -1;
  uint32_t savedPort_ = 0, savedSport_ = 0;
};

TEST_F(NetplayExchange, BeforeTheFirstRecordEveryFrameSendsOneAndNothingStaleIsApplied) {
  auto remote = StartMatch();
  Hold(key::Up);
  for (int i = 0; i < 3; i++) Keys();
  EXPECT_EQ(remote->Location, (Vector{500, 0, 500})) << "the channel's zeroed buffer is no record";
  EXPECT_FLOAT_EQ(remote->Life, 100);
  std::string sent;
  ASSERT_TRUE(nettest::Within([&] {
    sent += PeerReads();
    return sent.size() >= 3 * 44;
  }));
  ASSERT_EQ(sent.size(), 3 * 44u);
  SendInfo first;
  ASSERT_TRUE(SendInfo::Read(sent, &first));
  EXPECT_EQ(first.Keys, 2u) << "Up held";
  EXPECT_EQ(first.Location, (Vector{-300, 0, 40}));
  EXPECT_FLOAT_EQ(first.Life, 64);
  EXPECT_EQ(Actor::M->bReceivedState, 0);
}

TEST_F(NetplayExchange, TheNewestWholeRecordOfTheFrameIsApplied) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::string good = Record(1 | 4 | 16 | 64, {10, 20, 30}, {0, 16384, 0}, {1, 2, 3}, 77);
  struct Case {
    const char* what;
    std::string bytes;
    bool applied;
  } cases[] = {
      {"one record", good, true},
      {"two records in one read: the newer", Record(0, {99, 99, 99}, {}, {}, 5) + good, true},
      {"a record and a half: the whole one", good + good.substr(0, 20), true},
      {"43 bytes", good.substr(0, 43), false},
      {"NaN position", Record(2, {nan, 0, 0}, {}, {}, 77), false},
      {"an answer", "RETRY", false},
  };
  auto remote = StartMatch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remote->Location = {500, 0, 500};
    remote->Life = 100;
    remote->bLeft = remote->bRight = remote->bShot = remote->bBoost = false;
    test_::udp->Stream.Clear();  // each case on a stream of its own
    PeerReads();
    PeerSends(c.bytes);
    Keys();
    EXPECT_EQ(Actor::M->bReceivedState, 1);
    if (c.applied) {
      EXPECT_EQ(remote->Location, (Vector{10, 20, 30}));
      EXPECT_EQ(remote->Rotation.Yaw, 16384);
      EXPECT_EQ(remote->Velocity, (Vector{1, 2, 3}));
      EXPECT_FLOAT_EQ(remote->Life, 77);
      EXPECT_TRUE(remote->bLeft && remote->bRight && remote->bShot && remote->bBoost);
      EXPECT_FALSE(remote->bForward || remote->bBack || remote->bTrap);
    } else {
      EXPECT_EQ(remote->Location, (Vector{500, 0, 500}));
      EXPECT_FLOAT_EQ(remote->Life, 100);
      EXPECT_FALSE(std::isnan(remote->Rotation.Yaw));
    }
    // One message read, one record back.
    std::string reply;
    ASSERT_TRUE(nettest::Within([&] {
      reply += PeerReads();
      return reply.size() >= 44;
    }));
    EXPECT_EQ(reply.size(), 44u);
  }
  // Once records flow, a frame with nothing received only probes: nothing on the wire.
  PeerReads();
  for (int i = 0; i < 3; i++) Keys();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(PeerReads(), "");
  EXPECT_EQ(test_::udp->SendFailures, 0u);
}

// A record split over two reads at every byte boundary: nothing moves on
// the first part, the whole record once the rest arrives, applied once.
TEST_F(NetplayExchange, ARecordSplitOverTwoReadsIsAppliedOnceWhole) {
  auto remote = StartMatch();
  for (size_t cut = 1; cut < SendInfo::Size; cut++) {
    SCOPED_TRACE(cut);
    float x = 100 + static_cast<float>(cut);
    std::string record = Record(2, {x, 5, -x}, {0, 1000, 0}, {0, 0, 0}, 90);
    remote->Location = {500, 0, 500};
    PeerSends(record.substr(0, cut));
    Keys();
    EXPECT_EQ(remote->Location, (Vector{500, 0, 500})) << "half a record moves nothing";
    PeerSends(record.substr(cut));
    Keys();
    EXPECT_EQ(remote->Location, (Vector{x, 5, -x}));
    EXPECT_EQ(remote->Rotation.Yaw, 1000);
    EXPECT_EQ(test_::udp->Stream.Size(), 0u) << "nothing left over to misalign the next";
    remote->Location = {500, 0, 500};
    Keys();
    EXPECT_EQ(remote->Location, (Vector{500, 0, 500})) << "applied once";
  }
}

// The other side's choice and its first record in one read: the choice
// starts the match here and the record moves the other vehicle in its
// first frame; an answer glued after a record is recognised too.
TEST_F(NetplayExchange, AChoiceReadWithTheFirstRecordStartsTheMatch) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  test_::SelectStart();
  Tap(key::Z);  // our choice first
  ASSERT_EQ(m->bLocalReady, 1);
  PeerSends(U32(2) + Record(0, {123, 0, -456}, {}, {}, 88) + "RET");
  Keys();
  ASSERT_EQ(m->bRemoteReady, 1);
  EXPECT_EQ(m->RemoteVehicle, 2);
  EXPECT_EQ(test_::udp->Stream.Size(), 44u + 3u) << "the record and what follows stay for the match";
  KillAll<selector>();
  auto remote = StartMatch();  // the network arena's first frame
  Keys();
  EXPECT_EQ(remote->Location.X, 123);
  EXPECT_EQ(remote->Location.Z, -456);
  EXPECT_FLOAT_EQ(remote->Life, 88);
  EXPECT_EQ(m->RemoteAnswer, 0) << "half an answer is no answer yet";
  PeerSends("RY");
  Keys();
  EXPECT_EQ(m->RemoteAnswer, 1);
}

TEST_F(NetplayExchange, SelectionTakesOnlyARealChoice) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  test_::SelectStart();
  struct Step {
    std::string bytes;
    int ready, row;
  } steps[] = {
      {U32(0xFFFFFFFFu), 0, 0},
      {Record(9, {1, 1, 1}, {}, {}, 100), 0, 0},  // its first four bytes are no row: the whole read is skipped
      {"FINISH", 0, 0},
      {U32(3), 1, 3},
      {U32(7), 1, 3},
  };
  for (const Step& s : steps) {
    PeerSends(s.bytes);
    Keys();
    EXPECT_EQ(m->bRemoteReady, s.ready) << s.bytes.size();
    EXPECT_EQ(m->RemoteVehicle, s.row) << s.bytes.size();
  }
  // Our own choice goes out as four bytes, with the offer of the step
  // exchange behind them in the same write: the mark, version 1 and our
  // datagram port.
  PeerReads();
  Hold(key::Z);
  Keys();  // the next frame would start the match
  Release(key::Z);
  std::string sent;
  ASSERT_TRUE(nettest::Within([&] {
    sent += PeerReads();
    return sent.size() >= netplay::kOfferSize;
  }));
  ASSERT_EQ(sent.size(), netplay::kOfferSize);
  EXPECT_EQ(sent.substr(0, 4), U32(0));
  EXPECT_EQ(sent.substr(4, 6), std::string("WRXE\x01\0", 6));
  EXPECT_EQ(bytes::U16(sent, 10), net::LocalPort(test_::udp->Side.Sock));
  EXPECT_NE(bytes::U16(sent, 10), 0);
  EXPECT_EQ(m->bLocalReady, 1);
  EXPECT_FALSE(netlink::PeerIsCopy()) << "a plain choice came: a plain peer";
}

TEST_F(NetplayExchange, EndOfMatchAnswersBothWays) {
  struct Case {
    const char* what;
    int localKey;
    std::string remote;
    int mode;
  } cases[] = {
      {"both retry: choose again", key::Z, "RETRY", world::GAME_SELECT},
      {"we finish", key::X, "RETRY", world::GAME_TITLE},
      {"they finish", key::Z, "FINISH", world::GAME_TITLE},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMatch();
    m->Outcome = 1;
    m->OutcomeTime = 3.6f;
    m->LocalAnswer = m->RemoteAnswer = 0;
    test_::udp->Stream.Clear();
    PeerReads();
    // A late record with the answer glued on: the answer is found after it.
    PeerSends(Record(0, {}, {}, {}, 1) + c.remote);
    Keys();
    EXPECT_EQ(m->RemoteAnswer, c.remote == "RETRY" ? 1 : -1);
    Tap(c.localKey);
    std::string sent;
    ASSERT_TRUE(nettest::Within([&] {
      sent += PeerReads();
      return !sent.empty();
    }));
    EXPECT_EQ(sent, c.localKey == key::Z ? "RETRY" : "FINISH");
    Keys();
    EXPECT_EQ(m->Mode, c.mode);
    if (c.mode == world::GAME_SELECT) {
      EXPECT_EQ(m->NetPlay, 1) << "the connection is kept";
      EXPECT_EQ(m->bReceivedState, 0);
    } else {
      EXPECT_TRUE(PeerSeesClose()) << "finishing closes the connection";
    }
    KillAll<unit>();
    Frame();
    Connect();
  }
}

TEST_F(NetplayExchange, AnAnswerThatArrivesBeforeOurOwnAnswersBeginIsKept) {
  Mother* m = Actor::M;
  StartMatch();
  m->Outcome = 1;
  m->OutcomeTime = 2;  // the other side lost earlier and has already answered
  PeerSends("RETRY");
  Keys();
  EXPECT_EQ(m->RemoteAnswer, 1);
  m->OutcomeTime = 3.6f;
  Tap(key::Z);
  Keys();
  EXPECT_EQ(m->Mode, world::GAME_SELECT) << "both retried";
}

// The texts the overlay draws in one frame.
std::vector<std::string> TextsDrawn() {
  std::vector<subs::DrawCall> log;
  subs::DrawLog = &log;
  test_::PostRender(0.016f);
  subs::DrawLog = nullptr;
  std::vector<std::string> texts;
  for (const auto& c : log)
    if (c.Kind == subs::DrawCall::Text) texts.push_back(subs::NullCut(c.Chars));
  return texts;
}

bool Drawn(const std::vector<std::string>& texts, const std::string& s) {
  return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// The other side confirmed twice (Z again as its match began): the second
// choice comes in front of its first record, in the same read or its own,
// and the record is still read whole, never four bytes late.
TEST_F(NetplayExchange, ALateChoiceNeverShiftsARecord) {
  Mother* m = Actor::M;
  std::shared_ptr<netunit> remote;
  for (bool sameRead : {true, false}) {
    SCOPED_TRACE(sameRead ? "one read" : "two reads");
    Connect();
    m->Mode = world::GAME_SELECT;
    m->bLocalReady = m->bRemoteReady = m->bReceivedState = 0;
    test_::SelectStart();
    Tap(key::Z);
    PeerSends(U32(2));
    Keys();
    ASSERT_EQ(m->bRemoteReady, 1);
    KillAll<selector>();
    if (!remote) remote = StartMatch();
    m->Mode = world::GAME_PLAY;
    remote->Location = {500, 0, 500};
    remote->Life = 100;
    // Keys 0 and a velocity whose Z is 0: read four bytes late, its life would be 0.
    std::string record = Record(0, {300, 0, -200}, {0, 1000, 0}, {40, 0, 0}, 40);
    if (sameRead) {
      PeerSends(U32(2) + record);
    } else {
      PeerSends(U32(2));
      Keys();
      PeerSends(record);
    }
    Keys();
    EXPECT_EQ(remote->Location.X, 300);
    EXPECT_EQ(remote->Location.Z, -200);
    EXPECT_FLOAT_EQ(remote->Life, 40);
  }
}

// A record whose heading bytes spell "RETRY" is a record, in the match and
// after it; an answer counts only where a message begins.
TEST_F(NetplayExchange, AnAnswerIsReadOnlyWhereAMessageBegins) {
  Mother* m = Actor::M;
  auto remote = StartMatch();
  std::string spelled = Record(2, {10, 0, 20}, {}, {}, 60);
  spelled.replace(20, 5, "RETRY");  // the yaw and the first byte of the roll
  PeerSends(Record(2, {5, 0, 5}, {}, {}, 60));
  Keys();
  PeerSends(spelled);
  Keys();
  EXPECT_EQ(remote->Location.X, 10) << "the record moved the vehicle";
  EXPECT_EQ(m->RemoteAnswer, 0) << "and is no answer";
  // After the match: late records, one of them spelling the answer, then the real one.
  m->OutcomeTime = 4;
  m->LocalAnswer = 1;
  PeerSends(spelled + spelled);
  Keys();
  EXPECT_EQ(m->RemoteAnswer, 0);
  EXPECT_EQ(m->Mode, world::GAME_PLAY);
  PeerSends(spelled + "RETRY");
  Keys();
  EXPECT_EQ(m->RemoteAnswer, 1);
}

// With the keys panel open in a match the vehicle still obeys the keys, and
// the record says so.
TEST_F(NetplayExchange, TheKeysPanelChangesNothingThatIsSent) {
  StartMatch();
  Hold(key::Up);
  Hold(key::Z);
  Tap(platform::key::F1);
  ASSERT_TRUE(keys_panel::Shown());
  PeerReads();
  Keys();
  std::string sent;
  ASSERT_TRUE(nettest::Within([&] {
    sent += PeerReads();
    return sent.size() >= 44;
  }));
  SendInfo last;
  ASSERT_TRUE(SendInfo::Read(sent.substr(sent.size() - 44), &last));
  EXPECT_EQ(last.Keys, 2u | 16u) << "Up and Z held";
  keys_panel::Show(false);
}

// A peer that closes, resets or falls silent in a match is named on the
// screen ("left" only for a clean close), and the match goes back to the
// title three seconds of real time later, however many frames pass.
TEST_F(NetplayExchange, ALostPeerIsNamedAndTheMatchEndsThreeSecondsLater) {
  enum How { Close, Reset, Silence };
  struct Case {
    const char* what;
    How how;
    std::string words;
  } cases[] = {
      {"a clean close", Close, "The other player left"},
      {"five seconds without a record", Silence, "Connection lost"},
      {"a reset", Reset, "Connection lost"},
  };
  Mother* m = Actor::M;
  auto remote = StartMatch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.how != Close) Connect();
    netwatch::Clear();
    m->bReceivedState = 0;
    remote->Location = {500, 0, 500};
    PeerSends(Record(0, {1, 0, 1}, {}, {}, 50));
    Keys();
    ASSERT_EQ(remote->Location.X, 1);
    if (c.how == Reset) {
      linger hard{1, 0};
      setsockopt(peer_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    if (c.how == Silence) {
      // Single bytes keep arriving, but no whole record (the record is
      // seen by the watch of the frame after it was taken).
      for (int ms = 0; ms < 5000; ms += 100) {
        PeerSends("\x01");
        platform_->AdvanceClock(100);
        Keys();
        ASSERT_FALSE(netwatch::ConnectionFailedShown()) << ms;
      }
      platform_->AdvanceClock(100);
    } else {
      PeerReads();  // a close with nothing unread is a clean one
      close(peer_);
      peer_ = -1;
    }
    ASSERT_TRUE(nettest::Within([&] {
      Keys();
      return netwatch::ConnectionFailedShown();
    }));
    EXPECT_TRUE(Drawn(TextsDrawn(), c.words)) << testing::PrintToString(TextsDrawn());
    EXPECT_EQ(m->Mode, world::GAME_PLAY);
  }
  for (int i = 0; i < 200; i++) Keys();  // frames alone do not end it
  platform_->AdvanceClock(2990);
  Keys();
  EXPECT_EQ(m->Mode, world::GAME_PLAY);
  platform_->AdvanceClock(10);
  Keys();
  EXPECT_EQ(m->Mode, world::GAME_TITLE);
}

TEST_F(NetplayExchange, ZLeavesALostMatchAtOnce) {
  StartMatch();
  PeerReads();
  close(peer_);
  peer_ = -1;
  ASSERT_TRUE(nettest::Within([&] {
    Keys();
    return netwatch::ConnectionFailedShown();
  }));
  Tap(key::Z);
  EXPECT_EQ(Actor::M->Mode, world::GAME_TITLE);
}

// What the network menu and the selection screen say while a player
// waits: why a call failed (for two seconds, over the entry, which stays
// as typed), and that this side has chosen and waits for the other.
TEST_F(NetplayExchange, TheScreensSayWhatTheyWaitFor) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_SELECT;
  test_::SelectStart();
  EXPECT_FALSE(Drawn(TextsDrawn(), "Waiting for the other player..."));
  Tap(key::Z);
  EXPECT_TRUE(Drawn(TextsDrawn(), "Waiting for the other player..."));
  PeerSends(U32(1));
  Keys();
  EXPECT_FALSE(Drawn(TextsDrawn(), "Waiting for the other player...")) << "both have chosen";

  // A call to a port nobody listens on is refused.
  KillAll<selector>();
  test_::udp->close();
  test_::udp->bConnected = false;
  Udp::sport = nettest::FreePort();
  m->Mode = world::GAME_NET;
  m->NetPlay = m->PlayerSide = 0;
  m->Cursor = 1;
  m->NetMenuLevel = 1;
  m->IpParts[0] = "127", m->IpParts[1] = "0", m->IpParts[2] = "0", m->IpParts[3] = "1";
  Tap(key::Z);
  ASSERT_EQ(m->NetMenuLevel, 2);
  EXPECT_TRUE(Drawn(TextsDrawn(), "Connecting..."));
  ASSERT_TRUE(nettest::Within([&] {
    Keys();
    return m->NetMenuLevel == 1;
  }));
  const std::string why = "No game waiting at 127.0.0.1";
  EXPECT_TRUE(Drawn(TextsDrawn(), why));
  EXPECT_EQ(m->IpParts[3], "1") << "the address stays as typed";
  for (int i = 0; i < 110; i++) Keys();  // 1.76 s
  EXPECT_TRUE(Drawn(TextsDrawn(), why));
  for (int i = 0; i < 20; i++) Keys();
  EXPECT_FALSE(Drawn(TextsDrawn(), why)) << "gone after about two seconds";
}

// The other side leaves while READY shows: the words are drawn
// after the banner, over it, not hidden beneath.
TEST_F(NetplayExchange, ConnectionFailedIsDrawnOverTheReadyBanner) {
  Mother* m = Actor::M;
  StartMatch();
  m->bStarted = 0;
  m->StartBanner = 0;
  m->BannerTime = 0;
  close(peer_);
  peer_ = -1;
  ASSERT_TRUE(nettest::Within([&] {
    Keys();
    return netwatch::ConnectionFailedShown();
  }));
  std::vector<subs::DrawCall> log;
  subs::DrawLog = &log;
  m->BannerTime = 0;  // still READY
  test_::PostRender(0.001f);
  subs::DrawLog = nullptr;
  int banner = -1, failed = -1;
  for (size_t i = 0; i < log.size(); i++) {
    if (log[i].Kind == subs::DrawCall::Picture && log[i].Target == mother::LoadImage("str_ready.bmp"))
      banner = static_cast<int>(i);
    if (log[i].Kind == subs::DrawCall::Text && subs::NullCut(log[i].Chars) == "The other player left")
      failed = static_cast<int>(i);
  }
  ASSERT_GE(banner, 0) << "READY shows";
  EXPECT_GT(failed, banner);
}

// The other copy's datagram side for the step exchange: a datagram socket
// on 127.0.0.1 that reads what the game sends and sends it records.
class CopySide {
 public:
  CopySide() {
    sock = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in sa = nettest::LoopbackAt(0);
    bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    port = net::LocalPort(sock);
  }
  ~CopySide() { close(sock); }
  // Every datagram waiting, as records (a datagram that is none fails the test).
  std::vector<netplay::StepRecord> Records() {
    std::vector<netplay::StepRecord> got;
    char buf[2048];
    for (ssize_t n; (n = recv(sock, buf, sizeof buf, MSG_DONTWAIT)) > 0;) {
      netplay::StepRecord r;
      EXPECT_TRUE(netplay::StepRecord::Read(std::string_view(buf, static_cast<size_t>(n)), &r));
      got.push_back(r);
    }
    return got;
  }
  // A record of match `match` with sequence number `seq`, at x, to the game.
  void Send(uint8_t match, uint32_t seq, float x, float life = 60) {
    netplay::StepRecord r;
    r.Match = match;
    r.Seq = seq;
    r.WorldMs = seq * 16;
    r.State.Location = {x, 0, -100};
    r.State.Life = life;
    std::string bytes = r.toBytes();
    sockaddr_in to = nettest::LoopbackAt(net::LocalPort(test_::udp->Side.Sock));
    ASSERT_EQ(sendto(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
  }
  int sock = -1;
  uint16_t port = 0;
};

// The step exchange agreed with a peer that offers it on the selection
// screen: both chose, and the match starts on the step exchange.
class NetplaySteps : public NetplayExchange {
 protected:
  void TearDown() override {
    netlink::OfferSteps(true);
    NetplayExchange::TearDown();
  }
  std::shared_ptr<netunit> Agree() {
    Mother* m = Actor::M;
    m->Mode = world::GAME_SELECT;
    test_::SelectStart();
    Tap(key::Z);  // our choice first, with our offer
    PeerSends(netplay::OfferBytes(2, copy.port));
    Keys();
    EXPECT_EQ(m->bRemoteReady, 1);
    EXPECT_EQ(m->RemoteVehicle, 2);
    EXPECT_TRUE(netlink::PeerIsCopy());
    EXPECT_TRUE(netlink::Extended());
    KillAll<selector>();
    return StartMatch();
  }
  // Two seconds without a word from the other side: nothing is said for
  // 1.9 s, then the silence is named.
  void FallSilent() {
    for (int ms = 0; ms < 1900; ms += 100) {
      platform_->AdvanceClock(100);
      Keys();
      ASSERT_FALSE(netwatch::ConnectionFailedShown()) << ms;
    }
    platform_->AdvanceClock(200);
    Keys();
    EXPECT_TRUE(netwatch::Quiet());
  }
  CopySide copy;
};

// One record a world step goes out as a datagram, numbered one after the
// other; of what arrives the newest wins: an older or repeated record, or
// one of another match, moves nothing. The stream carries the heartbeat
// and the answer.
TEST_F(NetplaySteps, RecordsGoOneAStepAndTheNewestWins) {
  Mother* m = Actor::M;
  auto remote = Agree();
  std::string stream = PeerReads();
  EXPECT_EQ(stream.substr(0, netplay::kOfferSize), netplay::OfferBytes(0, net::LocalPort(test_::udp->Side.Sock)))
      << "our choice carried our offer";
  for (int i = 0; i < 5; i++) {
    platform_->AdvanceClock(16);
    Keys();
  }
  std::vector<netplay::StepRecord> sent;
  ASSERT_TRUE(nettest::Within([&] {
    for (auto& r : copy.Records()) sent.push_back(r);
    return sent.size() >= 5;
  }));
  ASSERT_EQ(sent.size(), 5u) << "one a step";
  for (size_t i = 1; i < sent.size(); i++) EXPECT_EQ(sent[i].Seq, sent[i - 1].Seq + 1);
  EXPECT_EQ(sent[0].Match, 1);
  EXPECT_EQ(sent[0].State.Location.X, -300) << "our vehicle's place";
  EXPECT_NE(PeerReads().find(netplay::kHeartbeat), std::string::npos) << "the stream beats";

  struct Step {
    const char* what;
    std::vector<std::pair<uint8_t, uint32_t>> records;  // (match, seq); x is the seq
    float x;
  } steps[] = {
      {"the first", {{1, 5}}, 5},
      {"older and repeated", {{1, 3}, {1, 5}}, 5},
      {"two in one step: the newer", {{1, 9}, {1, 8}}, 9},
      {"of another match", {{2, 20}, {0, 30}}, 9},
      {"newer again", {{1, 10}}, 10},
  };
  uint64_t before = netlink::RecordsIn();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (auto [match, seq] : s.records) copy.Send(match, seq, static_cast<float>(seq));
    ASSERT_TRUE(nettest::Waiting(test_::udp->Side.Sock, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Keys();
    EXPECT_EQ(remote->Location.X, s.x);
  }
  EXPECT_EQ(netlink::RecordsIn() - before, 3u) << "5, 9 and 10 taken";
  PeerSends("RETRY");
  Keys();
  EXPECT_EQ(m->RemoteAnswer, 1) << "an early answer on the stream is kept";
}

// A copy that falls silent is named after two seconds while the match
// goes on; a record brings play straight back; five seconds of silence
// give the match up.
TEST_F(NetplaySteps, SilenceIsNamedSoonAndGivenUpOnlyLater) {
  Mother* m = Actor::M;
  auto remote = Agree();
  uint32_t seq = 1;
  copy.Send(1, seq++, 100);
  ASSERT_TRUE(nettest::Waiting(test_::udp->Side.Sock, 1));
  Keys();
  ASSERT_EQ(remote->Location.X, 100);
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    FallSilent();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Drawn(TextsDrawn(), "Connection lost"));
    EXPECT_EQ(m->Mode, world::GAME_PLAY) << "the match goes on";
    // The drop ends: the first record moves the vehicle and the words go.
    copy.Send(1, seq++, 200.0f + static_cast<float>(round));
    ASSERT_TRUE(nettest::Waiting(test_::udp->Side.Sock, 1));
    Keys();
    EXPECT_EQ(remote->Location.X, 200.0f + static_cast<float>(round));
    Keys();
    EXPECT_FALSE(netwatch::ConnectionFailedShown());
  }
  for (int ms = 0; ms < 4900; ms += 100) {
    platform_->AdvanceClock(100);
    Keys();
    ASSERT_EQ(m->Mode, world::GAME_PLAY) << ms;
  }
  platform_->AdvanceClock(200);
  Keys();
  EXPECT_EQ(m->Mode, world::GAME_TITLE) << "given up after five seconds of silence";
}

// Against a copy the silence rule is the same on every network screen: the
// waiting screen (we chose, the copy beat), the match and the end-of-match
// screen. Named after two seconds while the screen goes on, gone when the
// other side is heard (a record in the match, a heartbeat elsewhere), and
// given up after five seconds.
TEST_F(NetplaySteps, ACopysSilenceIsNamedSoonOnEveryScreen) {
  enum Where { Waiting, Match, EndOfMatch };
  struct Case {
    const char* what;
    Where where;
    int mode;
  } cases[] = {
      {"waiting for its choice", Waiting, world::GAME_SELECT},
      {"in the match", Match, world::GAME_PLAY},
      {"on the end-of-match screen", EndOfMatch, world::GAME_PLAY},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connect();
    netwatch::Clear();
    m->bLocalReady = m->bRemoteReady = 0;
    m->OutcomeTime = 0;
    m->Mode = world::GAME_SELECT;
    test_::SelectStart();
    Tap(key::Z);
    PeerSends(netplay::kHeartbeat);  // it read our offer: it is a copy, still choosing
    Keys();
    ASSERT_TRUE(netlink::PeerIsCopy());
    uint32_t seq = 1;
    auto speak = [&] {
      if (c.where == Match) {
        copy.Send(1, seq++, 10);
        ASSERT_TRUE(nettest::Waiting(test_::udp->Side.Sock, 1));
      } else {
        PeerSends(netplay::kHeartbeat);
      }
      Keys();
      Keys();
    };
    if (c.where != Waiting) {
      PeerSends(netplay::OfferBytes(1, copy.port));
      Keys();
      ASSERT_TRUE(netlink::Extended());
      KillAll<selector>();
      if (!Iterate<netunit>()) StartMatch();
      m->Mode = world::GAME_PLAY;
      if (c.where == EndOfMatch) m->OutcomeTime = 4;
    }
    speak();
    FallSilent();
    if (HasFatalFailure()) return;
    EXPECT_EQ(m->Mode, c.mode) << "the screen goes on";
    speak();
    EXPECT_FALSE(netwatch::ConnectionFailedShown()) << "heard again";
    for (int ms = 0; ms < 4900; ms += 100) {
      platform_->AdvanceClock(100);
      Keys();
      ASSERT_EQ(m->Mode, c.mode) << ms;
    }
    platform_->AdvanceClock(200);
    Keys();
    EXPECT_EQ(m->Mode, world::GAME_TITLE) << "given up after five seconds of silence";
  }
}

// Shots travel as events. Ours: the shot our vehicle fires rides in every
// record that follows, and so does our word that it struck the other
// vehicle. Theirs: a shot fired 100 ms ago on the other side flies here
// from where it was fired, moved on by its age up to 150 ms; a shot seen
// again is not flown twice, one fired long ago not at all, one whose way
// crosses our vehicle starts where it meets it; the other vehicle's fire
// key fires nothing of its own. A shot flown here takes no life when it
// meets us: the other side's word that it struck does, once, and only for
// a shot whose way passed our vehicle.
TEST_F(NetplaySteps, ShotsTravelAsEventsAndStrikeOnTheShootersWord) {
  Mother* m = Actor::M;
  auto remote = Agree();
  auto me = Iterate<myunit>();
  ASSERT_TRUE(me);
  me->Location = {0, 0, 0};
  // A world step: the clock moves on as the world's would.
  auto step = [&] {
    m->WorldUs += Mother::kStepUs;
    platform_->AdvanceClock(16);
    Keys();
  };
  step();
  auto mine = Spawn<shot>(me.get());
  mine->Tick(0.016f);  // aimed and on its way
  step();
  remote->Location = mine->Location;
  mine->Touch(remote.get());  // it strikes the other vehicle
  step();
  std::vector<netplay::StepRecord> sent;
  ASSERT_TRUE(nettest::Within([&] {
    for (auto& r : copy.Records()) sent.push_back(r);
    return sent.size() >= 3;
  }));
  EXPECT_EQ(sent[0].Shots, 0);
  for (size_t i = 1; i < sent.size(); i++) {
    ASSERT_EQ(sent[i].Shots, 1) << "in every record after it";
    EXPECT_EQ(sent[i].Shot[0].Id, 1u);
    EXPECT_LT(sent[i].Shot[0].At.vsize(), 100) << "fired where our vehicle is";
  }
  EXPECT_EQ(sent[1].Strikes, 0);
  ASSERT_EQ(sent[2].Strikes, 1) << "our word that it struck";
  EXPECT_EQ(sent[2].Struck[0], 1u);
  EXPECT_FLOAT_EQ(remote->Life, 100) << "the other vehicle's life is its owner's";
  KillAll<shot>();

  struct Case {
    const char* what;
    uint32_t id;
    Vector from;
    uint32_t ageMs;  // on the shooter's side
    uint32_t struck;  // the shot the other side says struck us (0: none)
    bool flies;
    float z;     // where it starts
    float life;  // our vehicle's life afterwards
  } cases[] = {
      {"100 ms old, away from us", 1, {0, 0, 3000}, 100, 0, true, 3000 + 2600 * 0.1f, 64},
      {"the same shot again", 1, {0, 0, 3000}, 100, 0, false, 0, 64},
      {"400 ms old: moved on by 150 ms only", 2, {0, 0, 3000}, 400, 0, true, 3000 + 2600 * 0.15f, 64},
      {"a second old: not flown", 3, {0, 0, 3000}, 1000, 0, false, 0, 64},
      {"its way crosses our vehicle: it starts there, and only sparks", 4, {0, 0, -200}, 140, 0, true, 0, 64},
      {"a word that a shot far from us struck is refused", 4, {0, 0, -200}, 140, 1, false, 0, 64},
      {"the word that the crossing shot struck", 4, {0, 0, -200}, 140, 4, false, 0, 54},
      {"the same word again", 4, {0, 0, -200}, 140, 4, false, 0, 54},
      {"a word about a shot never seen", 4, {0, 0, -200}, 140, 9, false, 0, 54},
  };
  uint32_t seq = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    netplay::StepRecord r;
    r.Match = 1;
    r.Seq = ++seq;
    r.WorldMs = 50000;
    r.State.Location = {2000, 0, 2000};
    r.State.Life = 60;
    r.State.Keys = 16;  // Z held
    r.Shots = 1;
    r.Shot[0] = {c.id, r.WorldMs - c.ageMs, c.from, {0, 0, 0}, 0};
    r.Strikes = c.struck ? 1 : 0;
    r.Struck[0] = c.struck;
    std::string bytes = r.toBytes();
    sockaddr_in to = nettest::LoopbackAt(net::LocalPort(test_::udp->Side.Sock));
    ASSERT_EQ(sendto(copy.sock, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(nettest::Waiting(test_::udp->Side.Sock, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    step();
    std::vector<std::shared_ptr<shot>> flying;
    for (auto& s : IterateAll<shot>())
      if (!mother::Dying(s.get())) flying.push_back(s);
    ASSERT_EQ(flying.size(), c.flies ? 1u : 0u);
    if (c.flies) {
      flying[0]->Tick(0);  // its start: it keeps the shooter's aim
      EXPECT_EQ(flying[0]->Owner.get(), remote.get()) << "the other vehicle's shot";
      EXPECT_NEAR(flying[0]->Location.X, 0, 1);
      EXPECT_NEAR(flying[0]->Location.Z, c.z, 60) << "z " << flying[0]->Location.Z;
      EXPECT_NEAR(flying[0]->Velocity.Z, shot::Speed, 1);
    }
    EXPECT_FLOAT_EQ(me->Life, c.life) << "our side decides the damage, on the shooter's word";
    remote->Tick(0.016f);  // its controls act: Z held
    for (auto& s : IterateAll<shot>())
      EXPECT_TRUE(mother::Dying(s.get()) || (!flying.empty() && s == flying[0])) << "no shot of its own";
    KillAll<shot>();
  }
}

// Without both offers the match is the plain exchange: a copy told not to
// offer reads the other's offer as a plain choice, and this game never
// beats to a peer that did not offer. Either way only the four-byte
// choice goes out, then records on the stream.
TEST_F(NetplayExchange, WithoutBothOffersThePlainExchangeIsPlayed) {
  struct Case {
    const char* what;
    bool offering;
    bool peerOffers;
  } cases[] = {{"we do not offer", false, true}, {"the peer does not offer", true, false}};
  Mother* m = Actor::M;
  CopySide copy;
  std::shared_ptr<netunit> remote;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connect();
    netlink::OfferSteps(c.offering);
    m->bLocalReady = m->bRemoteReady = 0;
    m->Mode = world::GAME_SELECT;
    test_::SelectStart();
    Tap(key::Z);
    PeerSends(c.peerOffers ? netplay::OfferBytes(3, copy.port) : U32(3));
    platform_->AdvanceClock(1000);
    Keys();
    EXPECT_EQ(m->RemoteVehicle, 3);
    EXPECT_FALSE(netlink::PeerIsCopy());
    std::string sent;
    ASSERT_TRUE(nettest::Within([&] {
      sent += PeerReads();
      return sent.size() >= 4;
    }));
    EXPECT_EQ(sent.substr(0, 4), U32(0));
    EXPECT_EQ(sent.find(netplay::kHeartbeat), std::string::npos) << "no heartbeat";
    EXPECT_EQ(sent.size(), c.offering ? netplay::kOfferSize : 4u);
    EXPECT_FALSE(netlink::Extended());
    KillAll<selector>();
    if (!remote) remote = StartMatch();
    m->Mode = world::GAME_PLAY;
    m->bReceivedState = 0;
    remote->Location = {500, 0, 500};
    PeerSends(Record(0, {77, 0, 1}, {}, {}, 50));
    Keys();
    EXPECT_EQ(remote->Location.X, 77) << "records on the stream";
    EXPECT_TRUE(copy.Records().empty()) << "no datagram";
  }
  netlink::OfferSteps(true);
}

TEST_F(KeysTestNet, HostWaitingScreenShowsThisMachinesAddressesAndPort) {
  Mother* m = Actor::M;
  Udp::port = 43117;
  m->Mode = world::GAME_NET;
  m->Cursor = 0;
  Tap(key::Z);  // host: waiting
  ASSERT_EQ(m->NetMenuLevel, 1);
  auto texts = TextsDrawn();
  EXPECT_TRUE(Drawn(texts, "Waiting..."));
  std::vector<std::string> local = net::LocalAddresses();
  for (size_t i = 0; i < local.size() && i < 3; i++)
    EXPECT_TRUE(Drawn(texts, local[i] + " : 43117")) << local[i];
  EXPECT_EQ(texts.size(), 3 + std::min<size_t>(local.size(), 3))
      << "the frame counter, the hint line, Waiting... and the addresses";
  // Leaving the waiting screen forgets them; a client never sees them.
  Tap(key::X);
  m->Cursor = 1;
  Tap(key::Z);
  for (const auto& a : local) EXPECT_FALSE(Drawn(TextsDrawn(), a + " : 43117"));
}

}  // namespace
