// The key handler's menus: the title cursor and its sounds, keys that act
// once however long they are held, the network menu's levels and address
// entry, leaving network play, the selection turntable's turns, the match's
// escape and the ending's skip.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/myunit.h"
#include "fx/ending.h"
#include "fx/fire.h"
#include "shell/screens/select.h"
#include "tests/shell_fixture.h"

namespace {

using Sounds = std::set<std::string>;
// Heard gives a set of names, so comparing with one of these says which sounds played and that no
// other did, not how often one played.
const Sounds kMove{"move.wav"};
const Sounds kSel{"sel.wav"};
const Sounds kNone{};

class KeysTest : public ShellTest {
 protected:
  // The network menu of a client typing the address.
  void ClientAddressEntry() {
    Mother* m = Actor::M;
    // Starts from the top level of the menu: a caller that has been here before must put
    // NetMenuLevel back to 0, or the Z below goes one level too far.
    m->Mode = world::GAME_NET;
    // 1 is the client's place in the menu, 0 the host's.
    m->Cursor = 1;
    Tap(key::Z);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(m->NetMenuLevel, 1);
    // Reading the sounds also empties the list. This drops the sel.wav of the Z above, so the
    // caller's first check sees only its own keys.
    Heard();
  }
};

// The cursor runs from 0 to 3 without wrapping. Down on 3 leaves it at 3 and still plays move.wav,
// unlike the network menu, which is silent at its edges.
TEST_F(KeysTest, TitleCursorStopsAtTheEdgesButAlwaysSounds) {
  struct Case {
    int from, key, to;
  } cases[] = {
      {0, key::Down, 1}, {1, key::Down, 2}, {2, key::Down, 3}, {3, key::Down, 3},
      {3, key::Up, 2},   {2, key::Up, 1},   {1, key::Up, 0},   {0, key::Up, 0},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    // Set afresh for each case, so a wrong step in one does not shift the start of the next.
    m->TitleCursor = c.from;
    Tap(c.key);
    EXPECT_EQ(m->TitleCursor, c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(Heard(), kMove) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(m->Mode, world::GAME_TITLE);
  }
}

TEST_F(KeysTest, TitleChoicesByCursor) {
  struct Case {
    const char* what;
    int cursor, key;
    int mode;
    bool quit;
    Sounds sound;
  } cases[] = {
      {"Z on start", 0, key::Z, world::GAME_SELECT, false, kSel},
      {"Z on network", 1, key::Z, world::GAME_NET, false, kSel},
      {"Z on exit", 2, key::Z, world::GAME_TITLE, true, kSel},
      {"Escape", 0, key::Escape, world::GAME_TITLE, true, kNone},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    // Z on start leads to the selection, so its selectors are cleared before the next case begins
    // on the title again.
    KillAll<selector>();
    m->Mode = world::GAME_TITLE;
    m->bQuit = false;
    m->TitleCursor = c.cursor;
    // Pressed by hand rather than with Tap, so the checks below look at the world after exactly
    // one frame with the key down.
    Hold(c.key);
    Keys();
    Release(c.key);
    EXPECT_EQ(m->Mode, c.mode) << c.what;
    EXPECT_EQ(m->bQuit, c.quit) << c.what;
    EXPECT_EQ(Heard(), c.sound) << c.what;
    // A frame with the key up. Three cases in a row press Z, and without this gap the second would
    // count as the first one still held.
    Keys();
  }
}

TEST_F(KeysTest, HeldZActsOnceOnly) {
  Mother* m = Actor::M;
  // With the cursor on network, the first frame opens the menu and four more frames remain in
  // which a repeated Z would show.
  m->TitleCursor = 1;
  Hold(key::Z);
  for (int i = 0; i < 5; i++) Keys();
  // Had the held Z acted again, the network menu would have gone a level down.
  EXPECT_EQ(m->Mode, world::GAME_NET);
  EXPECT_EQ(m->NetMenuLevel, 0);
  EXPECT_EQ(Heard(), kSel) << "one confirmation";
  // The handler has to see one frame without Z before it takes Z as a new press, hence the Keys
  // between the release and the Tap.
  Release(key::Z);
  Keys();
  Tap(key::Z);
  EXPECT_EQ(m->NetMenuLevel, 1) << "a new press acts";
}

TEST_F(KeysTest, TitleKeysDoNothingInTheNetworkMenu) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_NET;
  // From the middle of the menu a step either way would show, to 0 or to 2. At an edge, the stop
  // could hide a key that was wrongly obeyed.
  m->TitleCursor = 1;
  for (int k : {key::Up, key::Down, key::Escape}) {
    Tap(k);
    EXPECT_EQ(m->Mode, world::GAME_NET) << k;
    EXPECT_EQ(m->TitleCursor, 1) << k;
    EXPECT_FALSE(m->bQuit) << k;
    EXPECT_EQ(Heard(), kNone) << k;
  }
}

// Two places only, and a key that cannot move the cursor makes no sound: Right on 1 stays at 1 in
// silence.
TEST_F(KeysTest, NetworkMenuHostOrClientCursor) {
  struct Case {
    int from, key, to;
    Sounds sound;
  } cases[] = {
      {0, key::Right, 1, kMove},
      {1, key::Right, 1, kNone},
      {1, key::Left, 0, kMove},
      {0, key::Left, 0, kNone},
  };
  Mother* m = Actor::M;
  m->Mode = world::GAME_NET;
  for (const Case& c : cases) {
    m->Cursor = c.from;
    Tap(c.key);
    EXPECT_EQ(m->Cursor, c.to) << c.from << " " << c.key;
    EXPECT_EQ(Heard(), c.sound) << c.from << " " << c.key;
  }
}

TEST_F(KeysTest, HostWaitsAndLeavingStopsTheWait) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_NET;
  // Z on the host's place turns network play on at once and makes this player side 0; the client
  // becomes side 1, and only when it calls.
  m->Cursor = 0;
  Tap(key::Z);
  EXPECT_EQ(m->NetMenuLevel, 1);
  EXPECT_EQ(m->NetPlay, 1);
  EXPECT_EQ(m->PlayerSide, 0);
  EXPECT_EQ(Heard(), kSel);
  for (int i = 0; i < 3; i++) Keys();  // nobody calls
  EXPECT_EQ(m->Mode, world::GAME_NET);

  // X climbs one level at a time: the first leaves the waiting screen, the second leaves the menu
  // for the title.
  Tap(key::X);
  EXPECT_EQ(m->NetMenuLevel, 0);
  EXPECT_EQ(m->NetPlay, 0) << "back from the waiting screen the host no longer waits";
  Tap(key::X);
  EXPECT_EQ(m->Mode, world::GAME_TITLE);
  EXPECT_EQ(m->Cursor, 0);
  EXPECT_EQ(m->NetPlay, 0);
}

// Each inner list of frames holds the keys that are down together in one frame. A part takes three
// digits at most: 1, 9, 2, 5 gives "192", and a Backspace after that removes the 2, giving "19",
// since the refused 5 was never stored.
TEST_F(KeysTest, AddressDigitsPerPart) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> frames;
    int field;
    std::string parts[4];
  } cases[] = {
      {"three digits", {{key::Digit(1)}, {key::Digit(9)}, {key::Digit(2)}}, 0, {"192", "", "", ""}},
      {"the fourth digit is refused",
       {{key::Digit(1)}, {key::Digit(9)}, {key::Digit(2)}, {key::Digit(5)}}, 0, {"192", "", "", ""}},
      {"backspace after a refused digit",
       {{key::Digit(1)}, {key::Digit(9)}, {key::Digit(2)}, {key::Digit(5)}, {key::Backspace}}, 0,
       {"19", "", "", ""}},
      {"keypad digits", {{key::Pad(0)}, {key::Pad(7)}}, 0, {"07", "", "", ""}},
      {"main and keypad in one frame: one digit, the lower", {{key::Digit(5), key::Pad(3)}}, 0, {"3", "", "", ""}},
      {"main 3 and keypad 5 in one frame", {{key::Digit(3), key::Pad(5)}}, 0, {"3", "", "", ""}},
      {"backspace on an empty part", {{key::Backspace}}, 0, {"", "", "", ""}},
      {"each part its own",
       {{key::Digit(1)}, {key::Right}, {key::Digit(2)}, {key::Right}, {key::Right}, {key::Pad(4)}}, 3,
       {"1", "2", "", "4"}},
      {"right stops at the last part", {{key::Right}, {key::Right}, {key::Right}, {key::Right}, {key::Digit(8)}}, 3,
       {"", "", "", "8"}},
      {"left stops at the first part", {{key::Left}, {key::Digit(6)}}, 0, {"6", "", "", ""}},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    // The typed address outlives the menu level it was typed on, so both the text and the current
    // part are cleared before each case.
    for (std::string& p : m->IpParts) p.clear();
    m->IpField = 0;
    ClientAddressEntry();
    for (const auto& frame : c.frames) {
      for (int k : frame) Hold(k);
      Keys();
      for (int k : frame) Release(k);
      // A frame with nothing held, so that the same key in the next step, such as Right twice
      // running, counts as a new press.
      Keys();
    }
    EXPECT_EQ(m->IpField, c.field) << c.what;
    for (int i = 0; i < 4; i++) EXPECT_EQ(m->IpParts[i], c.parts[i]) << c.what << ", part " << i;
    // Back to the top level, where the next ClientAddressEntry expects to find the menu.
    m->Mode = world::GAME_NET;
    m->NetMenuLevel = 0;
  }
}

TEST_F(KeysTest, AddressPartCursorSoundsOnlyWhenItMoves) {
  struct Case {
    int from, key, to;
    Sounds sound;
  } cases[] = {
      {0, key::Left, 0, kNone},
      {0, key::Right, 1, kMove},
      {3, key::Right, 3, kNone},
      {3, key::Left, 2, kMove},
  };
  Mother* m = Actor::M;
  // Once is enough for all cases: Left and Right move between the parts but never leave the
  // address level.
  ClientAddressEntry();
  for (const Case& c : cases) {
    m->IpField = c.from;
    Tap(c.key);
    EXPECT_EQ(m->IpField, c.to) << c.from << " " << c.key;
    EXPECT_EQ(Heard(), c.sound) << c.from << " " << c.key;
  }
}

TEST_F(KeysTest, ClientCallsAndLeavingAbandonsTheCall) {
  Mother* m = Actor::M;
  ClientAddressEntry();
  // All three digits go into the first part, making "127".
  for (int d : {1, 2, 7}) Tap(key::Digit(d));
  Tap(key::Z);
  EXPECT_EQ(m->NetMenuLevel, 2);
  EXPECT_EQ(m->NetPlay, 1);
  EXPECT_EQ(m->PlayerSide, 1);
  // Nothing has been read since the address entry, so this also shows that typing digits is
  // silent.
  EXPECT_EQ(Heard(), kSel);
  Tap(key::Digit(0));
  EXPECT_EQ(m->IpParts[0], "127") << "digits are still taken while connecting, up to three";

  Tap(key::X);
  EXPECT_EQ(m->NetMenuLevel, 1) << "back to the address";
  EXPECT_EQ(m->NetPlay, 0) << "the call is abandoned";
  EXPECT_EQ(m->IpParts[0], "127");
  // Two more levels to climb: from the address to the host or client choice, then to the title.
  Tap(key::X);
  Tap(key::X);
  ASSERT_EQ(m->Mode, world::GAME_TITLE);

  // Single play starts as if the network had never been tried.
  m->TitleCursor = 0;
  Tap(key::Z);
  ASSERT_EQ(m->Mode, world::GAME_SELECT);
  EXPECT_EQ(m->NetPlay, 0);
  // The captured text is dropped unread, so whatever the start of the match writes to stderr stays
  // out of the test's output.
  testing::internal::CaptureStderr();
  Tap(key::Z);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(m->Mode, world::GAME_SELECT) << "Z starts a match instead of waiting for another player";
  // In network play this Z would have set the ready mark instead of starting the match.
  EXPECT_EQ(m->bLocalReady, 0);
}

class SelectionTest : public KeysTest {
 protected:
  // The mode is set directly instead of pressing Z on the title, so no sel.wav is waiting when a
  // test first reads the sounds. The base SetUp comes first because the selectors need its world.
  void SetUp() override {
    KeysTest::SetUp();
    test_::SelectStart();
    Actor::M->Mode = world::GAME_SELECT;
  }
  // Runs the turn to its end in steps of 0.125 s.
  void FinishTurn() {
    // Four steps make 0.5 s, the whole length of a turn. 0.125 has an exact binary value, so the
    // sum has no rounding that could leave the turn just short of its end.
    for (int i = 0; i < 4; i++) Keys(0.125f);
  }
  static std::vector<std::shared_ptr<selector>> Selectors() { return IterateAll<selector>(); }
};

TEST_F(SelectionTest, TurnsBringTheNextOrPreviousRowToTheFront) {
  struct Case {
    const char* what;
    std::vector<int> presses;
    int selected;
  } cases[] = {
      {"right", {key::Right}, 1},
      {"right twice", {key::Right, key::Right}, 2},
      {"right all round", {key::Right, key::Right, key::Right}, 0},
      {"left wraps to the last", {key::Left}, 2},
      {"left then right", {key::Left, key::Right}, 0},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    KillAll<selector>();
    // Killed selectors stay in the actor list until a frame removes them. Without it Selectors
    // would return the old three along with the new.
    Frame();
    test_::SelectStart();
    m->SelectedVehicle = 0;
    for (int k : c.presses) {
      // The press itself takes no time, which leaves the full half second to FinishTurn.
      Tap(k, 0.0f);
      FinishTurn();
      // In the selection Cursor marks a running turn, and 0 means the turntable is at rest and
      // takes keys again.
      EXPECT_EQ(m->Cursor, 0) << c.what;
    }
    EXPECT_EQ(m->SelectedVehicle, c.selected) << c.what;
    for (auto& s : Selectors()) {
      // A full circle is 65536, so the three slots rest at 0, 21845.33 and 43690.67. However many
      // turns were made, every selector must end exactly on the angle of its slot, with no drift
      // left over.
      EXPECT_FLOAT_EQ(s->TurnRotation.Yaw, s->Slot * 65536.0f / 3) << c.what;
      if (s->Slot == 0) {
        EXPECT_EQ(s->VehicleRow, c.selected) << c.what;
      }
    }
  }
}

TEST_F(SelectionTest, LeftAndRightTogetherTurnLeft) {
  Mother* m = Actor::M;
  Hold(key::Left);
  Hold(key::Right);
  Keys();
  // 1 is a turn to the left, the same value that Left alone gives.
  EXPECT_EQ(m->Cursor, 1);
  EXPECT_EQ(Heard(), kMove);
}

TEST_F(SelectionTest, ARunningTurnCannotBeInterrupted) {
  Mother* m = Actor::M;
  Tap(key::Left, 0.0f);
  ASSERT_EQ(m->Cursor, 1);
  // Drops the move.wav of the turn's start, so the silence checked below concerns the ignored keys
  // only.
  Heard();
  // Keys pressed while it turns are not looked at.
  for (int k : {key::Right, key::Z, key::X, key::Left}) {
    Hold(k);
    // Four keys at 0.1 s each reach 0.4 s, still inside the half second of the turn.
    Keys(0.1f);
    Release(k);
    EXPECT_EQ(m->Cursor, 1) << k;
    EXPECT_EQ(m->Mode, world::GAME_SELECT) << k;
  }
  EXPECT_EQ(Heard(), kNone);
  Keys(0.125f);
  EXPECT_EQ(m->Cursor, 0) << "0.525 s: the turn is over";
  // One step left from 0 wraps to 2. Had the Right or the second Left been kept for later, the
  // result would be 0 or 1.
  EXPECT_EQ(m->SelectedVehicle, 2);
  EXPECT_EQ(static_cast<int>(IterateAll<fireeffect>().size()), 0);
}

TEST_F(SelectionTest, TheTurntableMovesHalfASlotInAQuarterSecond) {
  Tap(key::Right, 0.0f);
  Keys(0.25f);
  // A slot is a third of the circle, so half of one is 65536 / 6 = 10922.67. Right lowers the yaw:
  // slot 1 goes from 21845.33 to 10922.67, and slot 0 goes below zero.
  for (auto& s : Selectors())
    EXPECT_FLOAT_EQ(s->TurnRotation.Yaw, s->Slot * 65536.0f / 3 - 65536.0f / 6) << "slot " << s->Slot;
}

TEST_F(SelectionTest, CHeldLightsEverySelectorEachFrame) {
  Hold(key::C);
  Keys();
  Keys();
  auto fires = IterateAll<fireeffect>();
  // Two frames times three selectors. C acts in each frame it is down, where Z needs a new press.
  ASSERT_EQ(fires.size(), 6u);
  std::set<Actor*> owners;
  // The set folds the fires of one selector into one owner, so three owners mean that none was
  // left out.
  for (auto& f : fires) owners.insert(f->Owner.get());
  EXPECT_EQ(owners.size(), 3u);
  for (auto& s : Selectors()) EXPECT_TRUE(owners.count(s.get()));
}

// Only X pressed by the network client is refused; Escape lets either side out.
TEST_F(SelectionTest, LeavingTheSelection) {
  struct Case {
    const char* what;
    int key;
    int side, netPlay;
    bool leaves;
  } cases[] = {
      {"Escape, single play", key::Escape, 0, 0, true},
      {"X, single play", key::X, 0, 0, true},
      {"X, network host", key::X, 0, 1, true},
      {"X, network client", key::X, 1, 1, false},
      {"Escape, network client", key::Escape, 1, 1, true},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    KillAll<selector>();
    // Also empties DeadIndices of the selectors just killed, so the count below holds only those
    // removed by the key.
    Frame();
    test_::SelectStart();
    m->Mode = world::GAME_SELECT;
    m->PlayerSide = c.side;
    m->NetPlay = c.netPlay;
    Tap(c.key);
    EXPECT_EQ(m->Mode, c.leaves ? world::GAME_TITLE : world::GAME_SELECT) << c.what;
    EXPECT_EQ(m->DeadIndices.size(), c.leaves ? 3u : 0u) << c.what << ": the selectors go";
    // The one case that stays is a network game, so its NetPlay must still be 1.
    EXPECT_EQ(m->NetPlay, c.leaves ? 0 : 1) << c.what << ": single play again once left";
  }
}

TEST_F(SelectionTest, NetworkZMarksTheChoiceReady) {
  Mother* m = Actor::M;
  m->NetPlay = 1;
  m->PlayerSide = 1;
  Tap(key::Z);
  EXPECT_EQ(m->bLocalReady, 1);
  EXPECT_EQ(m->Mode, world::GAME_SELECT) << "waits for the other player's choice";
  EXPECT_EQ(Heard(), kSel);
}

TEST_F(KeysTest, EscapeEndsAMatchAtOnce) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_PLAY;
  // Gives the escape something to remove. The vehicle is only marked in DeadIndices here, since no
  // Frame follows to take it out.
  auto me = Spawn<myunit>(nullptr);
  Tap(key::Escape);
  EXPECT_EQ(m->Mode, world::GAME_TITLE);
  EXPECT_FALSE(m->DeadIndices.empty()) << "the vehicles are removed";
}

TEST_F(KeysTest, TheEndingIsSkippedOnlyOnceTheTitleHasRisen) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_END;
  // An Ender keeps the ending going; without one the first frame returns to the title, as the last
  // test shows.
  auto ender = Spawn<Ender>(nullptr);
  // Uses the title that is already there if the world has one, since the skip depends on that
  // object's speed.
  auto title = Iterate<EndString>();
  if (!title) title = Spawn<EndString>(nullptr);
  // Any rise still in progress blocks the skip; a vertical speed of 0 means the title has arrived.
  title->Velocity.Y = 48;
  Hold(key::Z);
  for (int i = 0; i < 3; i++) Keys();
  EXPECT_EQ(m->Mode, world::GAME_END) << "the title is still rising";
  EXPECT_EQ(Heard(), kNone);
  title->Velocity.Y = 0;
  // The ending looks at whether Z is down, not at a new press, so a key held since the rise skips
  // it at the first chance.
  Keys();  // Z still held, never pressed again
  EXPECT_EQ(m->Mode, world::GAME_TITLE);
  EXPECT_EQ(Heard(), kSel);
}

TEST_F(KeysTest, TheEndingReturnsToTheTitleWhenItsDone) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_END;
  // No Ender was spawned and no key is down, so the missing Ender alone brings the title back.
  Keys();
  EXPECT_EQ(m->Mode, world::GAME_TITLE);
}

}  // namespace
