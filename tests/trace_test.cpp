// The runner's per-frame trace: the line it makes of a world (vehicles by
// class, counts by kind, numbers that stay JSON), and the runner's options
// that write it, start a match directly and take a configuration file.
#include <GL/gl.h>
#include <signal.h>

#include <cmath>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/effects.h"
#include "core/registry.h"
#include "shell/test_.h"
#include "runner/trace.h"
#include "stage/stage.h"
#include "tests/bake_fixture.h"
#include "tests/runner_fixture.h"

namespace {

// World tests that spawn actors, set fields directly on them and on Actor::M, then parse the
// string from trace::Line as JSON. No runner process is involved here.
class TraceLineTest : public WorldTest {
 protected:
  void TearDown() override {
    // The stage pointer outlives a single test. Left set, it would carry a stage into the next
    // one, and the check for stage 0 without a stage would depend on test order.
    test_::myStage.reset();
    WorldTest::TearDown();
  }
  // Live actors of a class, as the trace counts them.
  template <class T>
  static int Live() {
    int n = 0;
    // A destroyed actor can still sit in Actors with its index listed in DeadIndices, so the size
    // of Actors alone would count too many. Each slot is checked against that list before its
    // class is tested.
    for (size_t i = 0; i < Actor::M->Actors.size(); i++) {
      bool dead = false;
      for (int d : Actor::M->DeadIndices) dead |= static_cast<size_t>(d) == i;
      if (!dead && IsA<T>(Actor::M->Actors[i].get())) n++;
    }
    return n;
  }
};

TEST_F(TraceLineTest, LineHoldsTheMatchVehiclesAndCounts) {
  Mother* m = Actor::M;
  m->Mode = 0;
  m->bStarted = 1;
  m->Outcome = 2;
  // The fractions used here (1.5, 10.5, 12.25, 0.5) are exact in binary, so the checks below can
  // compare with plain equality after the trip through text.
  m->GameTime = 1.5f;
  m->MusicName = "sound\\WR2.ogg";
  test_::myStage = Spawn<stage>(nullptr);
  test_::myStage->StageCount = 2;

  auto me = Spawn<myunit>(nullptr);
  me->VehicleType = 3;
  me->Team = 0;
  me->Location = {10.5f, -2, 300};
  me->Rotation.Yaw = 16384;
  me->Speed = 12.25f;
  // The three parts differ so that a mixed-up axis shows: vx must read -4 and vz 8, and 99 on Y
  // may turn up in neither.
  me->Velocity = {-4, 99, 8};
  me->Life = 180;
  me->TrapNum = 7;
  me->BoostTime = 0.5f;
  auto enemy = Spawn<enemyunit>(nullptr);
  enemy->VehicleType = 1;
  enemy->Team = 1;
  enemy->Life = NAN;  // a broken value still leaves the line readable
  enemy->Speed = INFINITY;
  auto remote = Spawn<netunit>(nullptr);
  remote->Team = 1;
  auto wreck = Spawn<enemyunit>(nullptr);
  mother::Destroy(wreck.get());  // destroyed this frame: gone from the trace

  Spawn<shot>(me.get());
  Spawn<shot>(me.get());
  Spawn<shot2>(me.get());
  auto spent = Spawn<shot>(me.get());
  mother::Destroy(spent.get());
  Spawn<trap1>(me.get());
  Spawn<trap2>(me.get());
  Spawn<trap2>(me.get());
  Spawn<i_power>(nullptr);
  Spawn<effects>(nullptr);

  std::string text = trace::Line(41);
  // The trace file holds one JSON value per line, so a raw line break inside the text would split
  // a frame in two.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  json::Value line = json::Parse(text);
  ASSERT_TRUE(line.Ok()) << text;
  EXPECT_EQ(line["frame"].num, 41);
  EXPECT_EQ(line["time"].num, 1.5);
  EXPECT_EQ(line["mode"].num, 0);
  EXPECT_EQ(line["started"].num, 1);
  EXPECT_EQ(line["outcome"].num, 2);
  EXPECT_EQ(line["stage"].num, 2);
  EXPECT_EQ(line["music"].str, "sound\\WR2.ogg");

  const json::Value& units = line["units"];
  // Four vehicles were spawned and one destroyed, which leaves three. This has to stop the test on
  // failure, because the entries are indexed next, in spawn order.
  ASSERT_EQ(units.size(), 3u) << text;
  EXPECT_EQ(units[0]["class"].str, "myunit");
  EXPECT_EQ(units[1]["class"].str, "enemyunit");
  EXPECT_EQ(units[2]["class"].str, "netunit");
  const json::Value& u = units[0];
  EXPECT_EQ(u["row"].num, 3);
  EXPECT_EQ(u["team"].num, 0);
  EXPECT_EQ(u["x"].num, 10.5);
  EXPECT_EQ(u["y"].num, -2);
  EXPECT_EQ(u["z"].num, 300);
  EXPECT_EQ(u["yaw"].num, 16384);
  EXPECT_EQ(u["speed"].num, 12.25);
  EXPECT_EQ(u["vx"].num, -4);
  EXPECT_EQ(u["vz"].num, 8);
  EXPECT_EQ(u["life"].num, 180);
  EXPECT_EQ(u["traps"].num, 7);
  EXPECT_EQ(u["boost"].num, 0.5);
  EXPECT_EQ(units[1]["row"].num, 1);
  EXPECT_EQ(units[1]["team"].num, 1);
  // JSON has no way to write NaN or infinity, so such a number becomes null and the rest of the
  // vehicle's fields stay readable.
  EXPECT_EQ(units[1]["life"].kind, json::Value::Null);
  EXPECT_EQ(units[1]["speed"].kind, json::Value::Null);

  const json::Value& count = line["count"];
  EXPECT_EQ(count["shot"].num, 2) << "the large shot and the spent one are not counted here";
  EXPECT_EQ(count["shot2"].num, 1);
  EXPECT_EQ(count["trap1"].num, 1);
  EXPECT_EQ(count["trap2"].num, 2);
  EXPECT_EQ(count["item"].num, 1);
  // Counted from the world instead of written as 1, so effects that other actors bring along do
  // not upset the check.
  EXPECT_EQ(count["effects"].num, Live<effects>());
  EXPECT_EQ(count["actors"].num, Live<Actor>());
  // A second way to the same figure: it agrees with the scan in Live as long as each dead index is
  // listed once.
  EXPECT_EQ(count["actors"].num, static_cast<double>(m->Actors.size() - m->DeadIndices.size()));
}

TEST_F(TraceLineTest, NoStageAndNoMusicStillMakeALine) {
  // Quotes and a line break both need escaping: unescaped, the first would end the string early
  // and the second would break the line.
  Actor::M->MusicName = "say \"hi\"\n";
  json::Value line = json::Parse(trace::Line(0));
  ASSERT_TRUE(line.Ok());
  EXPECT_EQ(line["stage"].num, 0);
  EXPECT_EQ(line["music"].str, "say \"hi\"\n");
  EXPECT_EQ(line["units"].size(), 0u);
  // The kind is checked too, so that readers can loop over units without a special case for null.
  EXPECT_EQ(line["units"].kind, json::Value::Array);
}

TEST_F(TraceLineTest, MusicNameFollowsTheTrackPlaying) {
  namespace fs = std::filesystem;
  fs::create_directory("sound");
  fs::copy_file(BakedDir() / "sound" / "WR1.ogg", "sound/WR1.ogg");
  fs::copy_file(BakedDir() / "sound" / "WR2.ogg", "sound/WR2.ogg");
  Put("sound/bad.ogg", "not a track");
  Mother* m = Actor::M;
  struct Step {
    const char* play;  // null: stop
    const char* name;
  };
  // The steps share one world and run in order, so an expected name can depend on the step before:
  // the missing file keeps WR2 only because WR2 was just started.
  const std::vector<Step> steps = {
      {"sound\\WR1.ogg", "sound\\WR1.ogg"}, {"sound\\WR2.ogg", "sound\\WR2.ogg"},
      {"sound\\none.ogg", "sound\\WR2.ogg"},  // a missing file leaves the track playing
      {nullptr, ""},
      {"sound\\WR1.ogg", "sound\\WR1.ogg"}, {"sound\\bad.ogg", ""},  // unreadable: nothing plays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.play ? s.play : "stop");
    if (s.play)
      m->PlayMusic(s.play);
    else
      m->StopMusic();
    EXPECT_EQ(m->MusicName, s.name);
    // The name is empty exactly when no track is held, whichever way the music ended.
    EXPECT_EQ(m->MusicName.empty(), m->Music == nullptr);
  }
}

class RunnerTraceTest : public GameDirTest {};

TEST_F(RunnerTraceTest, EveryFrameHasItsLineInOrder) {
  Run run = Runner("--frames 30 --seed 1 --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 30u);
  for (size_t f = 0; f < lines.size(); f++) {
    EXPECT_EQ(lines[f]["frame"].num, static_cast<double>(f));
    EXPECT_EQ(lines[f]["mode"].num, 1) << "the title";
    EXPECT_EQ(lines[f]["music"].str, "");
    EXPECT_EQ(lines[f]["units"].size(), 0u);
  }
  EXPECT_EQ(lines[0]["time"].num, 0);
  // Frame 29 comes after 29 steps of 0.016 s, about 0.464 s. The tolerance allows for rounding in
  // the summed time.
  EXPECT_NEAR(lines[29]["time"].num, 29 * 0.016, 1e-4);
  EXPECT_EQ(lines[29]["count"]["actors"].num, Summary(run)["actors"].num);
}

TEST_F(RunnerTraceTest, RunEndedByAKeyTracesItsLastFrame) {
  Keys("esc.keys", {"7 down escape"});
  Run run = Runner("--seed 1 --keys esc.keys --trace t.jsonl");
  // Without a frame budget the key is what ends the run, and that ending gives status 1 where a
  // spent budget gives 0.
  EXPECT_EQ(run.status, 1);
  auto lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 8u) << "frames 0 to 7, the last one quitting";
  EXPECT_EQ(lines.back()["frame"].num, 7);
}

TEST_F(RunnerTraceTest, KilledRunKeepsWholeLines) {
  // No frame budget: the run goes on until it is killed.
  std::string command = std::string("SDL_AUDIODRIVER=dummy timeout -s KILL 3 ") + WR_HEADLESS_BIN +
                        " --seed 1 --trace t.jsonl >/dev/null 2>&1";
  // system returns a wait status, not an exit code, so it is unpacked first. The shell reports a
  // killed command as 128 plus the signal number, here 128 + 9 = 137.
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGKILL) << "killed, not finished";
  std::string text;
  ASSERT_TRUE(files::ReadWhole("t.jsonl", &text));
  ASSERT_FALSE(text.empty()) << "frames ran before the kill";
  // SIGKILL cannot be caught, so nothing still buffered in the process gets written at the end.
  // Whole lines must already have reached the file while the frames ran.
  EXPECT_EQ(text.back(), '\n') << "no half-written line";
  auto lines = Trace("t.jsonl");
  EXPECT_GT(lines.size(), 10u);
  for (size_t f = 0; f < lines.size(); f++) EXPECT_EQ(lines[f]["frame"].num, static_cast<double>(f));
}

TEST_F(RunnerTraceTest, BadOptionsStopBeforeAnyFrame) {
  struct Case {
    const char* args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"--vehicle 5", "--vehicle"},
      {"--vehicle one", "--vehicle"},
      {"--vehicle", "--vehicle"},
      {"--stage", "--stage"},
      {"--stage \"\"", "--stage"},
      {"--trace no/such/folder/t.jsonl", "no/such/folder/t.jsonl"},
      {"--stage stage01.stg --view-mesh unit.msh", "preview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The small frame budget ends the run even if a bad option were accepted, so a failure shows
    // as a wrong status and not as a hang.
    Run run = Runner(std::string("--frames 3 ") + c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "no frame ran";
  }
}

TEST_F(RunnerTraceTest, ConfigurationFileArgumentSetsTheScreen) {
  Put("small.ini", "[Global]\nWidth=320\nHeight=240\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n");
  Run run = Runner("--frames 3 --shot-at 2 small.ini");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::string shot;
  ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &shot));
  // A 24-bit BMP has 54 bytes of headers, then 320 * 240 * 3 = 230400 bytes of pixels, 230454 in
  // all. A row is 960 bytes, a multiple of four, so no padding is added.
  EXPECT_EQ(shot.size(), 54u + 320 * 240 * 3);
  EXPECT_FALSE(files::Exists("WR.ini")) << "the named file was used instead";
}

}  // namespace
