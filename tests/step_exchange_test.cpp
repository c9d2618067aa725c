// The step exchange between two copies of this game: how the offer rides
// on the vehicle choice, what a copy's stream carries, the per-step record
// and its newest-wins rule over a link with a set delay, jitter, loss and
// a long drop (deterministic).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "battle/unit.h"
#include "math/bytes.h"
#include "net/stream_buffer.h"
#include "shell/netgame/net_stream.h"
#include "shell/netgame/step_exchange.h"

namespace {

using netplay::StepRecord;

std::string Row(uint32_t v) { return netplay::ChoiceBytes(v); }
std::string Offer(uint32_t row, uint16_t port, uint16_t version = netplay::kStepVersion) {
  std::string out = Row(row) + netplay::kOfferMark;
  bytes::PutU16(out, version);
  bytes::PutU16(out, port);
  return out;
}
std::string Plain(float x, float life = 50) {
  netplay::SendInfo s;
  s.Location = {x, 0, 0};
  s.Life = life;
  return s.toBytes();
}

class StepExchangeWire : public testing::Test {
 protected:
  void SetUp() override { unit::BuildTable(); }
};

TEST_F(StepExchangeWire, TheOfferIsTheChoiceFollowedByMarkVersionAndPort) {
  EXPECT_EQ(netplay::OfferBytes(3, 0x1234), Row(3) + "WRXE" + std::string("\x01\0\x34\x12", 4));
  EXPECT_EQ(netplay::OfferBytes(3, 0x1234).size(), netplay::kOfferSize);
}

// The selection screen's reader: an offer is taken whole with its row,
// half an offer waits, a heartbeat in front is passed over, and a plain
// choice (with the first record behind it) reads as it always did.
TEST_F(StepExchangeWire, ChoicesWithAndWithoutAnOffer) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    bool all;
    bool ok;
    uint32_t row;
    bool offered;
    uint16_t port;
    unsigned beats;
    size_t left;
  } cases[] = {
      {"an offer", {Offer(2, 4000)}, true, true, 2, true, 4000, 0, 0},
      {"a plain choice", {Row(2)}, true, true, 2, false, 0, 0, 0},
      {"a plain choice and its first record", {Row(1) + Plain(5)}, false, true, 1, false, 0, 0, 44},
      {"an offer, then a plain choice: the newest counts", {Offer(1, 4000), Row(3)}, true, true, 3, false, 0, 0, 0},
      {"half an offer waits", {Offer(4, 4000).substr(0, 9)}, true, false, 0, false, 0, 0, 9},
      {"the start of the mark waits", {Row(4) + "WR"}, true, false, 0, false, 0, 0, 6},
      {"an offer of another version is a plain choice", {Offer(2, 4000, 2)}, true, true, 2, false, 0, 0, 0},
      {"an offer of no port is a plain choice", {Offer(2, 0)}, true, true, 2, false, 0, 0, 0},
      {"heartbeats before an offer", {netplay::kHeartbeat + netplay::kHeartbeat, Offer(0, 9)}, true, true, 0, true, 9,
       2, 0},
      {"a heartbeat alone", {netplay::kHeartbeat}, true, false, 0, false, 0, 1, 0},
      {"after our choice: the offer, then what follows stays", {Offer(1, 77) + netplay::kHeartbeat}, false, true, 1,
       true, 77, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::StreamBuffer in;
    for (const std::string& r : c.reads) in.Add(r.data(), r.size());
    uint32_t row = 99;
    netplay::ChoiceExtras extras;
    EXPECT_EQ(netplay::TakeChoice(in, c.all, &row, &extras), c.ok);
    if (c.ok) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(extras.offer.bMade, c.offered);
      if (c.offered) {
        EXPECT_EQ(extras.offer.Port, c.port);
      }
    }
    EXPECT_EQ(extras.Heartbeats, c.beats);
    EXPECT_EQ(in.Size(), c.left);
  }
}

// A copy's stream in a match: heartbeats, choices sent again, answers,
// each whole at a boundary; junk is dropped to the next read, half a
// message waits.
TEST_F(StepExchangeWire, WhatACopysStreamCarriesInAMatch) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    int answer;
    unsigned beats, offers;
    size_t left;
  } cases[] = {
      {"beats and an answer", {"WRXHWRXH", "RETRY"}, 1, 2, 0, 0},
      {"an offer sent again, then FINISH", {Offer(2, 5) + "FINISH"}, -1, 0, 1, 0},
      {"junk up to the next read, then a beat", {"garbage!", "WRXH"}, 0, 1, 0, 0},
      {"half an answer waits", {"WRXHRET"}, 0, 1, 0, 3},
      {"a row alone waits for its offer", {Row(1)}, 0, 0, 0, 4},
      {"a record's bytes are no answer", {Plain(5) + "RETRY"}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::StreamBuffer in;
    for (const std::string& r : c.reads) in.Add(r.data(), r.size());
    netplay::CopyInput got = netplay::TakeCopyStream(in);
    EXPECT_EQ(got.Answer, c.answer);
    EXPECT_EQ(got.Heartbeats, c.beats);
    EXPECT_EQ(got.Offers, c.offers);
    EXPECT_EQ(in.Size(), c.left);
  }
}

TEST_F(StepExchangeWire, StepRecordsReadBackAndBadOnesAreRefused) {
  StepRecord r;
  r.Match = 3;
  r.bEcho = true;
  r.Seq = 0xFFFFFFF0u;
  r.WorldMs = 123456;
  r.SentMs = 77;
  r.EchoMs = 66;
  r.HeldMs = 5;
  r.State.Keys = 16;
  r.State.Location = {1, 2, 3};
  r.State.Life = 40;
  r.Shots = 2;
  r.Shot[0] = {7, 123400, {10, 20, 30}, {0, 16384, 0}, 0};
  r.Shot[1] = {8, 123450, {-1, -2, -3}, {0, -100, 0}, 1};
  r.Strikes = 1;
  r.Struck[0] = 6;
  std::string bytes = r.toBytes();
  ASSERT_EQ(bytes.size(), StepRecord::HeadSize + 44 + 2 * netplay::ShotEvent::Size + 4);
  StepRecord back;
  ASSERT_TRUE(StepRecord::Read(bytes, &back));
  EXPECT_EQ(back.toBytes(), bytes);
  EXPECT_EQ(back.Seq, r.Seq);
  EXPECT_EQ(back.Shot[1].Id, 8u);
  EXPECT_EQ(back.Shot[1].Large, 1);
  EXPECT_EQ(back.State.Location.Y, 2);
  EXPECT_EQ(back.Strikes, 1);
  EXPECT_EQ(back.Struck[0], 6u);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::string nanShot = bytes;
  std::memcpy(&nanShot[StepRecord::HeadSize + 44 + 8], &nan, 4);
  std::string nanState = bytes;
  std::memcpy(&nanState[StepRecord::HeadSize + 4], &nan, 4);
  std::string tooMany = bytes;
  tooMany[5] = 5;
  std::string tooManyStrikes = bytes;
  tooManyStrikes[7] = 5;
  struct Case {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"a byte too many", bytes + "x"},
      {"another mark", "WRXQ" + bytes.substr(4)},
      {"a plain record", Plain(5)},
      {"NaN in a shot", nanShot},
      {"NaN in the state", nanState},
      {"more shots than a record holds", tooMany},
      {"more strikes than a record holds", tooManyStrikes},
  };
  for (const Case& c : bad) EXPECT_FALSE(StepRecord::Read(c.bytes, &back)) << c.what;
}

// One world step after another the sender's record goes over a link with
// a one-way delay, jitter (so datagrams overtake each other), a share
// lost and, from 6 s to 9 s, nothing at all. The receiver takes, each
// step, the newest record that has arrived.
struct LinkFigures {
  int taken = 0, sent = 0;
  bool backwards = false;       // a record older than one already taken was applied
  float longestStillS = 0;      // the longest time without a newer record after the start
  float resumeS = -1;           // from the end of the drop to the first record taken
  float longestUnsentS = 0;     // the longest time between two datagrams that got through (the drop included)
};

LinkFigures PlayLink(float delayS, float jitterS, int loseOneIn) {
  constexpr float kStep = 0.016f, kDropFrom = 6, kDropTo = 9;
  struct InFlight {
    float arrives;
    std::string bytes;
  };
  std::vector<InFlight> flight;
  netplay::NewestRecord newest;
  LinkFigures f;
  uint32_t noise = 2024, lastTakenMs = 0;
  float lastTakenAt = -1, lastThrough = -1;
  for (int step = 0; step < 15 * 62; step++) {
    float t = step * kStep;
    StepRecord r;
    r.Seq = static_cast<uint32_t>(step + 1);
    r.WorldMs = static_cast<uint32_t>(step * 16);
    r.State.Location = {static_cast<float>(step), 0, 0};
    noise = noise * 1664525u + 1013904223u;
    float j = jitterS * (static_cast<float>(noise >> 8) / 16777216.0f * 2 - 1);
    bool dropped = t >= kDropFrom && t < kDropTo;
    bool lost = !dropped && loseOneIn > 0 && (noise >> 4) % static_cast<uint32_t>(loseOneIn) == 0;
    f.sent++;
    if (!lost && !dropped) {
      if (lastThrough >= 0) f.longestUnsentS = std::max(f.longestUnsentS, t - lastThrough);
      lastThrough = t;
      flight.push_back({t + delayS + j, r.toBytes()});
    }
    bool got = false;
    StepRecord in, best;
    for (auto it = flight.begin(); it != flight.end();) {
      if (it->arrives > t) {
        ++it;
        continue;
      }
      EXPECT_TRUE(StepRecord::Read(it->bytes, &in));
      if (newest.Take(in.Seq)) best = in, got = true;
      it = flight.erase(it);
    }
    if (!got) continue;
    f.taken++;
    if (lastTakenAt >= 0 && best.WorldMs <= lastTakenMs) f.backwards = true;
    if (lastTakenAt >= 0) f.longestStillS = std::max(f.longestStillS, t - lastTakenAt);
    if (f.resumeS < 0 && t >= kDropTo) f.resumeS = t - kDropTo;
    lastTakenAt = t;
    lastTakenMs = best.WorldMs;
  }
  return f;
}

TEST_F(StepExchangeWire, OverALossyLinkTheNewestRecordWinsAndADropHoldsNoLongerThanItLasts) {
  struct Case {
    const char* what;
    float delay, jitter;
    int loseOneIn;
  } cases[] = {
      {"25 ms each way, no loss", 0.025f, 0.005f, 0},
      {"25 ms, jitter past a step (overtaking), one in five lost", 0.025f, 0.02f, 5},
      {"100 ms, one in three lost", 0.1f, 0.02f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFigures f = PlayLink(c.delay, c.jitter, c.loseOneIn);
    EXPECT_FALSE(f.backwards) << "an older record never moves the vehicle back";
    // No wait longer than the longest time nothing got through (the 3 s
    // drop and the datagrams lost next to it), give or take the jitter.
    ASSERT_GE(f.resumeS, 0) << "records resumed after the drop";
    EXPECT_GE(f.longestUnsentS, 3.0f);
    EXPECT_LE(f.resumeS, f.longestUnsentS - 3 + c.delay + c.jitter + 0.016f + 0.001f)
        << "moving again one delay after the drop";
    EXPECT_LE(f.longestStillS, f.longestUnsentS + 2 * c.jitter + 0.001f) << "a drop holds it no longer than it lasts";
    if (c.loseOneIn == 0) {
      EXPECT_GE(f.taken, f.sent - 3 * 62 - 5) << "one record a step outside the drop";
    }
  }
}

TEST(NewestRecord, NewerWinsAcrossTheWrap) {
  netplay::NewestRecord n;
  EXPECT_TRUE(n.Take(0xFFFFFFFEu));
  EXPECT_FALSE(n.Take(0xFFFFFFFEu)) << "a duplicate";
  EXPECT_FALSE(n.Take(0xFFFFFF00u)) << "older";
  EXPECT_TRUE(n.Take(1)) << "newer across the wrap";
  n.Clear();
  EXPECT_TRUE(n.Take(0)) << "a new match starts afresh";
}

}  // namespace
