// Whole matches through the real headless runner and its trace: the direct
// start, the way from the title into a match and back, a won stage leading to
// the next, a lost one back to the title, the ending's unlock markers and the
// extra rows they offer at the next start, and stage files that cannot be
// loaded. Stages that must end quickly are written by the tests.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "tests/runner_fixture.h"

namespace {

using json::Value;
using Lines = std::vector<Value>;

// Each test writes key and stage files, runs the game to its end and then examines the trace,
// which has one line per frame, so a line's index is its frame number.
class MatchTest : public GameDirTest {
 protected:
  // A failed read or decode is recorded as a test failure, but a stage is still returned and the
  // caller goes on with it.
  static StageFile Baked(const std::string& name) {
    std::string bytes;
    StageFile s;
    EXPECT_TRUE(files::ReadWhole("stage/" + name, &bytes)) << name;
    EXPECT_TRUE(DecodeStage(bytes, &s)) << name;
    return s;
  }
  // The first arena with no computer drivers (a stage won at once), then `next`.
  static void EmptyStage(const std::string& name, const std::string& next) {
    // Built on a real stage, so everything but the driver count and the following stage stays as
    // the loader accepts it. A next name of "FIN" leads to the ending instead of another stage.
    StageFile s = Baked("stage01.stg");
    s.EnemyNum = 0;
    s.NextStage = next;
    Put("stage/" + name, EncodeStage(s));
  }
  // The index of the first line from `from` on that satisfies `test`, or -1.
  static int First(const Lines& lines, const std::function<bool(const Value&)>& test, int from = 0) {
    // The line at `from` itself counts. Callers have to rule out -1 before they use the result as
    // an index.
    for (int i = from; i < static_cast<int>(lines.size()); i++)
      if (test(lines[i])) return i;
    return -1;
  }
  static std::function<bool(const Value&)> ModeIs(int mode) {
    // The modes met in these tests are 0 for a match, 1 for the title, 2 for the selection and 4
    // for the ending. The number is captured by value because the function returned outlives this
    // call.
    return [mode](const Value& v) { return v["mode"].num == mode; };
  }
  static const Value* Player(const Value& line) {
    // The pointer leads into the given line and is good only as long as that line lives. It is
    // null when the player has no vehicle, as at the title or once it is destroyed.
    for (const Value& u : line["units"].items)
      if (u["class"].str == "myunit") return &u;
    return nullptr;
  }
  // From the title: into the selection, one turn to the left, start the match.
  // The row that comes to the front is the last one the turntable offers.
  static std::vector<std::string> LeftTurnStart(int at) {
    // Times are frames counted from `at`. With 5, z is pressed at 5, left at 15 and z again at 65,
    // which leaves 49 frames after left is released for the turntable to come round.
    auto f = [at](int d) { return std::to_string(at + d); };
    return {f(0) + " down z", f(1) + " up z", f(10) + " down left", f(11) + " up left",
            f(60) + " down z", f(61) + " up z"};
  }
  // The row of the player's vehicle at the end of a start with one left turn.
  int RowAfterLeftTurn() {
    Keys("left.keys", LeftTurnStart(5));
    // The match starts at frame 65 and the run ends after frame 74, so the last line shows the
    // match with the chosen vehicle.
    Run run = Runner("--seed 1 --size 160x120 --frames 75 --keys left.keys --trace left.jsonl");
    EXPECT_EQ(run.status, 0) << run.err;
    Lines lines = Trace("left.jsonl");
    if (lines.empty() || lines.back()["mode"].num != 0) {
      // The ASSERT macros return nothing and cannot be used in a function with a result, so the
      // failure is added by hand. The -1 matches no row a caller expects.
      ADD_FAILURE() << "the match did not start";
      return -1;
    }
    const Value* me = Player(lines.back());
    return me ? static_cast<int>((*me)["row"].num) : -1;
  }
};

TEST_F(MatchTest, DirectStartHoldsEveryoneForTheFirstSecond) {
  StageFile s = Baked("stage01.stg");
  // Without drivers the stage would be won at once and there would be no start to watch.
  ASSERT_GT(s.EnemyNum, 0);
  Run run = Runner("--stage stage01.stg --vehicle 0 --trace t.jsonl --frames 300 --seed 1 --size 160x120");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Lines lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 300u);
  int started = -1;
  for (int f = 0; f < 300; f++) {
    const Value& line = lines[f];
    SCOPED_TRACE(f);
    ASSERT_EQ(line["mode"].num, 0);
    EXPECT_EQ(line["stage"].num, 1);
    EXPECT_EQ(line["music"].str, "sound\\WR2.ogg");
    int players = 0, drivers = 0;
    for (const Value& u : line["units"].items) {
      if (u["class"].str == "myunit") {
        players++;
        EXPECT_EQ(u["row"].num, 0);
        EXPECT_EQ(u["team"].num, 0);
      } else if (u["class"].str == "enemyunit") {
        // The count so far serves as the expected row, so this checks the order of the drivers in
        // the list as well as their rows.
        EXPECT_EQ(u["row"].num, drivers) << "drivers take rows 0, 1, 2 in order";
        EXPECT_EQ(u["team"].num, 1);
        drivers++;
      }
    }
    EXPECT_EQ(players, 1);
    // Checked only while all are held at their starts, since drivers can be destroyed once the
    // match runs.
    if (line["started"].num == 0) {
      EXPECT_EQ(drivers, s.EnemyNum);
    }
    if (line["started"].num == 1 && started < 0) started = f;
    if (started >= 0) {
      EXPECT_EQ(line["started"].num, 1) << "once started, it stays";
    }
  }
  // Above 0 means that the match was seen both waiting and started, and that the line before
  // exists for the next check.
  ASSERT_GT(started, 0);
  EXPECT_LE(lines[started - 1]["time"].num, 1.0);
  // The change must come within two frames of 0.016 s after the first second, so a start at 1.008
  // passes and one at 1.04 does not.
  EXPECT_LT(lines[started]["time"].num, 1.0 + 2 * 0.016);
  EXPECT_GT(lines[started]["time"].num, 1.0);
  // Standing at their starts until then.
  for (int f = 0; f < started; f++) {
    const Value& units = lines[f]["units"];
    // Vehicles are compared by their place in the list, which works because nobody joins or leaves
    // before the start.
    for (size_t i = 0; i < units.size(); i++) {
      EXPECT_EQ(units[i]["x"].num, lines[0]["units"][i]["x"].num) << f;
      EXPECT_EQ(units[i]["z"].num, lines[0]["units"][i]["z"].num) << f;
    }
  }
  const Value* me = Player(lines[0]);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ((*me)["x"].num, s.PlayerStart.X);
  EXPECT_EQ((*me)["z"].num, s.PlayerStart.Z);
  // Driver 0 leaves its start once the match has begun.
  const Value& first = lines[0]["units"][0];
  ASSERT_EQ(first["class"].str, "enemyunit");
  int moved = First(lines, [&first](const Value& v) {
    const Value& u = v["units"][0];
    return u["class"].str == "enemyunit" && (u["x"].num != first["x"].num || u["z"].num != first["z"].num);
  });
  // A driver that never moves gives -1, which fails here too because started is above 0.
  EXPECT_GE(moved, started) << "the computer drives once the match has started";
}

TEST_F(MatchTest, DirectStartTakesTheVehicleRow) {
  // Row 4 lies beyond the three rows the turntable offers without markers: the option is not bound
  // by the unlocks.
  for (int row : {1, 4}) {
    SCOPED_TRACE(row);
    Run run = Runner("--stage stage02.stg --vehicle " + std::to_string(row) +
                     " --trace t.jsonl --frames 2 --seed 1 --size 160x120");
    ASSERT_EQ(run.status, 0) << run.err;
    Lines lines = Trace("t.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const Value* me = Player(lines[1]);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ((*me)["row"].num, row);
    EXPECT_EQ(lines[1]["units"].size(), 1u + Baked("stage02.stg").EnemyNum);
  }
}

TEST_F(MatchTest, FromTheTitleIntoTheFirstStageAndBackWithEscape) {
  // Up goes down as soon as the selection is confirmed and is held past Escape at 150, so it
  // covers the whole wait for the start and the drive after it.
  Keys("play.keys", {"10 down z", "12 up z",          // title: start
                     "30 down z", "32 up z",          // selection: the vehicle in front
                     "32 down up",                    // full throttle from the start
                     "150 down escape", "152 up escape", "152 up up"});
  Run run = Runner("--seed 3 --size 160x120 --frames 200 --keys play.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Summary(run)["mode"].num, 1) << run.out;
  Lines lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(First(lines, ModeIs(2)), 10);
  EXPECT_EQ(lines[29]["music"].str, "sound\\WR1.ogg");
  int match = First(lines, ModeIs(0));
  ASSERT_EQ(match, 30);
  EXPECT_EQ(lines[match]["stage"].num, 1);
  EXPECT_EQ(lines[match]["music"].str, "sound\\WR2.ogg");
  StageFile s = Baked("stage01.stg");
  const Value* me = Player(lines[match]);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ((*me)["row"].num, 0);
  EXPECT_EQ(lines[match]["units"].size(), 1u + s.EnemyNum);

  // The ready banner holds the vehicle for a second though Up is held.
  int started = First(lines, [](const Value& v) { return v["started"].num == 1; }, match);
  ASSERT_GT(started, match);
  // Measured from the first frame of the match, because the trace's time has already run through
  // the title and the selection.
  double held = lines[started]["time"].num - lines[match]["time"].num;
  EXPECT_GT(held, 1.0 - 0.016);
  EXPECT_LT(held, 1.0 + 2 * 0.016);
  for (int f = match; f < started; f++) {
    const Value* p = Player(lines[f]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["z"].num, s.PlayerStart.Z) << f;
    EXPECT_EQ((*p)["x"].num, s.PlayerStart.X) << f;
  }
  // Frame 149 is the last one before Escape, which gives the vehicle the longest time to gather
  // speed.
  const Value* later = Player(lines[149]);
  ASSERT_NE(later, nullptr);
  EXPECT_GT((*later)["speed"].num, 0) << "it drives once started";

  // Escape: back at the title at once, the arena's vehicles gone, no music.
  EXPECT_EQ(lines[149]["mode"].num, 0);
  // The search starts at the match, since the run opens at the title and a search from 0 would
  // stop there.
  EXPECT_EQ(First(lines, ModeIs(1), match), 150);
  for (int f = 150; f < 200; f++) {
    EXPECT_EQ(lines[f]["mode"].num, 1) << f;
    EXPECT_EQ(lines[f]["units"].size(), 0u) << f;
    EXPECT_EQ(lines[f]["music"].str, "") << f;
    EXPECT_EQ(lines[f]["stage"].num, 0) << f;
  }
}

TEST_F(MatchTest, WonStageLeadsToTheNextWithLifeAndTrapsCarried) {
  EmptyStage("won1.stg", "won2.stg");
  EmptyStage("won2.stg", "FIN");
  // A won stage waits three seconds, which is about 60 frames at 50 ms. Two of them take about
  // 120, so 140 frames reach the ending.
  Run run = Runner("--stage won1.stg --trace t.jsonl --frames 140 --seed 1 --size 160x120 --step-ms 50");
  ASSERT_EQ(run.status, 0) << run.err;
  Lines lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 140u);
  EXPECT_EQ(lines[0]["outcome"].num, 1) << "no drivers: won at once";
  int second = First(lines, [](const Value& v) { return v["stage"].num == 2; });
  ASSERT_GT(second, 0);
  EXPECT_EQ(lines[second]["mode"].num, 0);
  double wait = lines[second]["time"].num - lines[0]["time"].num;
  EXPECT_GT(wait, 3.0 - 0.05);
  EXPECT_LT(wait, 3.0 + 2 * 0.05);
  const Value* before = Player(lines[second - 1]);
  const Value* after = Player(lines[second]);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  // Nobody does damage here, so the life left equals the full strength and the sum is double: 100
  // becomes 200.
  EXPECT_EQ((*after)["life"].num, 2 * (*before)["life"].num) << "its own strength plus the life left";
  // Traps left are added to the new vehicle's own in the same way, with three more on top: n
  // becomes 2n + 3.
  EXPECT_EQ((*after)["traps"].num, 2 * (*before)["traps"].num + 3);
  EXPECT_EQ(lines[second]["music"].str, "sound\\WR2.ogg");
  // The second stage is won as well and ends the game.
  int ending = First(lines, ModeIs(4), second);
  ASSERT_GT(ending, second);
  EXPECT_GT(lines[ending]["time"].num - lines[second]["time"].num, 3.0);
  EXPECT_EQ(lines[ending]["music"].str, "") << "the ending stops the music";
}

TEST_F(MatchTest, LostStageReturnsToTheTitleAfterThreeSeconds) {
  // Three drivers close in front of a player who never moves.
  StageFile s = Baked("stage01.stg");
  s.EnemyNum = 3;
  // The start places are moved below, so the out areas of the first arena are dropped rather than
  // left where they might catch someone.
  s.OutAreas.clear();
  s.EnemyStart[0] = {-200, 0, -500};
  s.EnemyStart[1] = {0.5f, 0, -500};
  s.EnemyStart[2] = {200, 0, -500};
  s.PlayerStart = {0, 0, 0};
  s.NextStage = "FIN";
  Put("stage/lose.stg", EncodeStage(s));
  // 600 frames of 50 ms give the drivers 30 seconds to destroy the player and the game time to
  // return to the title.
  Run run = Runner("--stage lose.stg --trace t.jsonl --frames 600 --seed 1 --size 160x120 --step-ms 50");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Summary(run)["mode"].num, 1);
  Lines lines = Trace("t.jsonl");
  int lost = First(lines, [](const Value& v) { return v["outcome"].num == 2; });
  ASSERT_GT(lost, 0) << "the player's vehicle was destroyed";
  // The vehicle leaves the list no later than the frame that first shows the defeat.
  EXPECT_EQ(Player(lines[lost]), nullptr);
  int title = First(lines, ModeIs(1), lost);
  ASSERT_GT(title, lost);
  // The match goes on with its outcome unchanged until the title takes over; the outcome is
  // cleared only then.
  for (int f = lost; f < title; f++) {
    EXPECT_EQ(lines[f]["mode"].num, 0) << f;
    EXPECT_EQ(lines[f]["outcome"].num, 2) << f;
  }
  double wait = lines[title]["time"].num - lines[lost]["time"].num;
  EXPECT_GT(wait, 3.0 - 0.05) << "three seconds from the frame the defeat shows";
  EXPECT_LT(wait, 3.0 + 2 * 0.05);
  EXPECT_EQ(lines[title]["units"].size(), 0u);
  EXPECT_EQ(lines[title]["music"].str, "");
  EXPECT_EQ(lines[title]["outcome"].num, 0);
  EXPECT_EQ(lines.back()["mode"].num, 1) << "and stays there";
  EXPECT_FALSE(files::Exists("wr.dat")) << "a lost game unlocks nothing";
}

TEST_F(MatchTest, EndingWritesTheMarkersAndTheNextStartOffersTheirRows) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> stages;  // name, next
    bool bonus;
    // Rows count from 0 and one turn to the left from row 0 wraps round to the last one, so four
    // rows give 3 and five give 4.
    int lastRow;
  };
  // One stage leaves 100 life at the end; two stages carry 200, enough for the bonus.
  const std::vector<Case> cases = {
      {"one stage", {{"solo.stg", "FIN"}}, false, 3},
      {"two stages", {{"duo1.stg", "duo2.stg"}, {"duo2.stg", "FIN"}}, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves its marker behind, which would spoil the three rows expected before
    // the second.
    std::filesystem::remove("wr.dat");
    std::filesystem::remove("wr2.dat");
    EXPECT_EQ(RowAfterLeftTurn(), 2) << "three rows before any ending";
    for (const auto& [name, next] : c.stages) EmptyStage(name, next);

    // 700 frames of 50 ms are 35 seconds: enough for two won stages of three seconds each and an
    // ending of just over 18.
    Run run = Runner("--stage " + c.stages[0].first +
                     " --trace t.jsonl --frames 700 --seed 1 --size 160x120 --step-ms 50");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Lines lines = Trace("t.jsonl");
    int ending = First(lines, ModeIs(4));
    ASSERT_GT(ending, 0);
    // The stage number still counts the stages played when the ending begins: 1 for one stage, 2
    // for two.
    EXPECT_EQ(lines[ending]["stage"].num, c.stages.size());
    int title = First(lines, ModeIs(1), ending);
    ASSERT_GT(title, ending) << "the ending finishes by itself";
    double length = lines[title]["time"].num - lines[ending]["time"].num;
    EXPECT_GT(length, 18.0);
    EXPECT_LT(length, 18.5);
    EXPECT_TRUE(files::IsRegularFile("wr.dat"));
    EXPECT_EQ(files::IsRegularFile("wr2.dat"), c.bonus);

    // This is a new run of the game, so the extra rows can come only from the marker files the
    // last run wrote.
    EXPECT_EQ(RowAfterLeftTurn(), c.lastRow) << "the turntable offers the unlocked rows";
  }
}

TEST_F(MatchTest, StageThatCannotBeLoadedIsNamedAndTheGameGoesBackToTheTitle) {
  StageFile good = Baked("stage01.stg");
  std::string bytes = EncodeStage(good);
  std::string tooMany = bytes;
  // Changing one byte keeps the length right, so this file has to be refused for its content,
  // unlike the one cut short below.
  tooMany[6] = 4;
  Put("stage/short.stg", bytes.substr(0, bytes.size() - 5));
  Put("stage/many.stg", tooMany);
  // The stage named as next is not written anywhere, so the failure comes in the middle of a game
  // instead of at its start.
  EmptyStage("lead.stg", "gone.stg");
  struct Case {
    const char* start;
    const char* named;
    bool played;  // a stage was built before the failure
  };
  const std::vector<Case> cases = {
      {"missing.stg", "missing.stg", false},
      {"short.stg", "short.stg", false},
      {"many.stg", "many.stg", false},
      {"lead.stg", "gone.stg", true},  // won, and the next one is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Run run = Runner(std::string("--stage ") + c.start +
                     " --trace t.jsonl --frames 100 --seed 1 --size 160x120 --step-ms 50");
    ASSERT_EQ(run.status, 0) << run.err;
    // One line break means one message: the failure is reported once and not again in each later
    // frame.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_EQ(Summary(run)["mode"].num, 1);
    Lines lines = Trace("t.jsonl");
    ASSERT_EQ(lines.size(), 100u);
    int title = First(lines, ModeIs(1));
    if (c.played) {
      // Three seconds at 50 ms are about 60 frames, so a title before frame 50 would mean that the
      // wait was cut short.
      EXPECT_GT(title, 50) << "after the won stage's three seconds";
      EXPECT_EQ(lines[0]["mode"].num, 0);
    } else {
      EXPECT_EQ(title, 0) << "no match is played";
    }
    // If the title was never reached, -1 turns into the largest size_t and the loop does not run;
    // the checks above have failed by then.
    for (size_t f = title; f < lines.size(); f++) {
      EXPECT_EQ(lines[f]["mode"].num, 1) << f;
      EXPECT_EQ(lines[f]["units"].size(), 0u) << f;
    }
  }
}

}  // namespace
