// The game flow: the selection screen's set-up, the return to the title,
// the ending's good-ending flag from the life carried, the music changes,
// stage files that cannot be loaded, the frame run from inside a frame, and
// the pauses that hold the world while the window keeps answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/enemyunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/effects.h"
#include "fx/ending.h"
#include "shell/screens/select.h"
#include "arena/stage_file.h"
#include "tests/shell_fixture.h"

namespace {

// These tests call the flow functions SelectStart, GameStart, EndStage and Reset directly and then
// check the shared world state they leave: mode, outcome, music track, level mesh and actors.
// EndStage runs a frame of its own, so after it returns the old actors are gone and the new ones
// have started, while after Reset the test has to run a frame itself. State is often set to a
// wrong value first, so that a function which forgot to write it would be caught. The later tests
// drive whole chains of stages, nested frames, and pauses through Loop.
class FlowTest : public ShellTest {
 protected:
  // A player's vehicle that has had its first tick (which sets its life).
  std::shared_ptr<myunit> Player(float life, int traps) {
    auto me = Spawn<myunit>(nullptr);
    me->Tick(0);
    me->Life = life;
    me->TrapNum = traps;
    return me;
  }
};

TEST_F(FlowTest, SelectStartLaysOutTheTurntable) {
  for (unsigned n : {3u, 4u, 5u}) {
    KillAll<selector>();
    Frame();
    UnitNums = n;
    // A different mesh is set first, so the check for the selection screen's mesh proves that
    // SelectStart changed it.
    level_->Mesh("arena.msh");
    test_::SelectStart();
    auto all = IterateAll<selector>();
    ASSERT_EQ(all.size(), n);
    for (unsigned i = 0; i < n; i++) {
      // The vehicles share a full turn of 65536 evenly: with four rows they stand at 0, 16384,
      // 32768 and 49152.
      EXPECT_FLOAT_EQ(all[i]->TurnRotation.Yaw, i * 65536.0f / n) << n << " " << i;
      EXPECT_EQ(all[i]->Slot, static_cast<int>(i));
      EXPECT_EQ(all[i]->VehicleRow, static_cast<int>(i));
      EXPECT_EQ(all[i]->Owner, nullptr);
    }
    EXPECT_EQ(level_->MeshName, "selback.msh");
    EXPECT_EQ(Track(), 1) << "the selection music";
  }
}

TEST_F(FlowTest, ResetClearsTheGameButKeepsTheAddress) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_PLAY;
  // Each of these is set to 1 and must come back as 0. A new state field that Reset clears belongs
  // in this list; a failure reports its index.
  int* fields[] = {&m->TitleCursor, &m->Cursor,       &m->SelectedVehicle, &m->bStarted,      &m->StartBanner,
                   &m->Outcome,     &m->NetMenuLevel, &m->IpField,         &m->PlayerSide,    &m->NetPlay,
                   &m->RemoteVehicle, &m->LocalAnswer, &m->RemoteAnswer,   &m->bReceivedState, &m->bLocalReady,
                   &m->bRemoteReady};
  for (int* f : fields) *f = 1;
  m->TurnTime = m->BannerTime = m->OutcomeTime = 2.5f;
  m->IpParts[0] = "10";
  m->IpParts[3] = "254";
  m->bFog = true;
  m->FogColor = {0.5f, 0.5f, 0.5f, 1};
  level_->DrawScale = {8, 8, 8};
  test_::myStage->StageCount = 4;
  vector::Frand_Value = 0.5f;
  m->PlayMusic(test_::kSingleMusic);
  ASSERT_EQ(Track(), 2);

  auto me = Spawn<myunit>(nullptr);
  auto enemy = Spawn<enemyunit>(nullptr);
  auto bullet = Spawn<shot>(nullptr);
  auto mine = Spawn<trap2>(nullptr);
  auto power = Spawn<i_power>(nullptr);
  auto smoke = Spawn<effects>(nullptr);
  auto turntable = Spawn<selector>(nullptr);

  test_::Reset();

  EXPECT_EQ(m->Mode, world::GAME_TITLE);
  for (size_t i = 0; i < std::size(fields); i++) EXPECT_EQ(*fields[i], 0) << "field " << i;
  EXPECT_EQ(m->TurnTime, 0);
  EXPECT_EQ(m->BannerTime, 0);
  EXPECT_EQ(m->OutcomeTime, 0);
  // The address parts are the exception: they hold what was typed before and must survive the
  // reset.
  EXPECT_EQ(m->IpParts[0], "10");
  EXPECT_EQ(m->IpParts[3], "254");
  EXPECT_FALSE(m->bFog);
  EXPECT_EQ(m->FogColor, (Color{0, 0, 0, 0}));
  EXPECT_EQ(level_->DrawScale, (Vector{1, 1, 1}));
  EXPECT_EQ(test_::myStage->StageCount, 0);
  // The pinned draw of 0.5 must not outlive the game that set it; Reset puts 10 there.
  EXPECT_EQ(vector::Frand_Value, 10);
  EXPECT_EQ(Track(), 0) << "the title has no music";
  EXPECT_TRUE(test_::Paused());

  // Reset ends the actors but they leave only with the next frame. Frame still works although the
  // game is paused, because the pause is kept by Loop.
  Frame();
  EXPECT_EQ(Iterate<unit>(), nullptr);
  EXPECT_EQ(Iterate<shot>(), nullptr);
  // The mine was spawned as trap2 and the power-up as i_power, so these lookups by base class
  // cover the derived kinds.
  EXPECT_EQ(Iterate<trap>(), nullptr);
  EXPECT_EQ(Iterate<item>(), nullptr);
  EXPECT_NE(Iterate<effects>(), nullptr) << "effects stay";
  EXPECT_NE(Iterate<selector>(), nullptr) << "not removed here";
  EXPECT_NE(Iterate<stage>(), nullptr);
}

TEST_F(FlowTest, TheLastStageOpensTheEndingAndTwoHundredLifeIsTheGoodOne) {
  struct Case {
    const char* what;
    bool player;
    float life;
    bool bonus;
    unsigned rows;  // offered after the unlock
  } cases[] = {
      {"250 left", true, 250, true, 5},
      {"exactly 200", true, 200, true, 5},
      {"199.9 is not enough", true, 199.9f, false, 4},
      {"no vehicle left", false, 0, false, 4},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    KillAll<Ender>();
    // A vehicle left from the last case would bring its own life into the decision, most of all in
    // the case that wants none.
    KillAll<unit>();
    Frame();
    m->Mode = world::GAME_PLAY;
    m->Outcome = 1;
    m->OutcomeTime = 3.1f;
    m->bStarted = 1;
    m->PlayMusic(test_::kSingleMusic);
    level_->Mesh("arena.msh");
    level_->DrawScale = {2, 2, 2};
    test_::myStage->NextStage = "FIN";
    // Any count but 3 would do: finishing with a count of 3 starts the late music even at the
    // ending, and the silence checked below would fail.
    test_::myStage->StageCount = 4;
    if (c.player) Player(c.life, 2);
    test_::V = {1, 0, 0};
    // The marker files outlive a case on disk, so both are removed first. Removing a file that
    // isn't there is not an error.
    std::filesystem::remove(world::cDatFile);
    std::filesystem::remove(world::cDatFile2);
    // Starts from three rows, so 4 or 5 afterwards is the work of this case's unlock alone.
    UnitNums = 3;

    test_::EndStage();

    auto enders = IterateAll<Ender>();
    ASSERT_EQ(enders.size(), 1u) << c.what;
    EXPECT_EQ(enders[0]->bBonus, c.bonus) << c.what;
    EXPECT_EQ(enders[0]->Owner, nullptr) << c.what;
    EXPECT_EQ(m->Mode, world::GAME_END) << c.what;
    EXPECT_EQ(level_->MeshName, "selback.msh") << c.what;
    EXPECT_EQ(level_->DrawScale, (Vector{8, 8, 8})) << c.what;
    EXPECT_EQ(Track(), 0) << c.what << ": the ending stops the music";
    EXPECT_EQ(m->Outcome, 0) << c.what;
    EXPECT_EQ(m->OutcomeTime, 0) << c.what;
    EXPECT_EQ(m->bStarted, 0) << c.what;
    EXPECT_EQ(test_::V, (Vector{0, 1, 0})) << c.what;
    // The extra vehicles are unlocked: the second marker only with the bonus.
    EXPECT_TRUE(files::IsRegularFile(world::cDatFile)) << c.what;
    EXPECT_EQ(files::Exists(world::cDatFile2), c.bonus) << c.what;
    EXPECT_EQ(UnitNums, c.rows) << c.what;
    UnitNums = 3;
  }
}

// A chain of empty arenas: "s1.stg" leads to "s2.stg" and so on, the last to "FIN".
class StageChainTest : public FlowTest {
 protected:
  void Chain(int n) {
    for (int i = 1; i <= n; i++) {
      StageFile f;
      f.LevelMesh = "arena" + std::to_string(i) + ".msh";
      // For n = 2, s1.stg names s2.stg, and s2.stg names "FIN", which makes EndStage open the
      // ending in place of another stage.
      f.NextStage = i < n ? "s" + std::to_string(i + 1) + ".stg" : "FIN";
      f.Title = "Stage " + std::to_string(i);
      f.PlayerStart = {0, 0, 100};
      f.InAreas = {{-1000, -1000, 1000, 1000}};
      Put("stage/s" + std::to_string(i) + ".stg", EncodeStage(f));
    }
    test_::FirstStage = "s1.stg";
  }
  // What a fresh vehicle of the row starts with.
  static std::pair<float, int> Fresh(int row) {
    // The starting values are measured from a real vehicle, so the tests hold no copy of the
    // vehicle table. The row is chosen before the tick because the first tick sets the life. The
    // probe leaves only with the next frame, so callers run one before they start a match.
    auto probe = Spawn<myunit>(nullptr);
    probe->ChangeVehicle(row);
    probe->Tick(0);
    std::pair<float, int> start{probe->Life, probe->TrapNum};
    mother::Destroy(probe.get());
    return start;
  }
  // The stage has been won: three seconds later the overlay calls EndStage.
  static void Won() {
    Mother* m = Actor::M;
    m->Outcome = 1;
    // Just past the three seconds for which the result is shown.
    m->OutcomeTime = 3.1f;
    test_::EndStage();
  }
};

TEST_F(StageChainTest, LifeAndTrapsCarryOverToTheNextStage) {
  Chain(2);
  Mother* m = Actor::M;
  m->SelectedVehicle = 2;
  auto [strength, traps] = Fresh(2);
  Frame();
  m->Mode = world::GAME_PLAY;
  test_::GameStart();
  Frame();
  auto me = Iterate<myunit>();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->Life, strength);
  EXPECT_EQ(test_::myStage->StageCount, 1);
  EXPECT_EQ(Track(), 2) << "single play's music";
  me->Life = 55.5f;
  me->TrapNum = 4;
  // Set off the upright on purpose, so the check for (0, 1, 0) later shows that the new stage
  // resets it.
  test_::V = {0, 0, 1};

  Won();

  auto next = Iterate<myunit>();
  ASSERT_NE(next, nullptr);
  // The old vehicle is still held by me, so its address cannot be reused and the comparison is
  // sound.
  EXPECT_NE(next, me) << "the new stage has its own vehicle";
  EXPECT_EQ(static_cast<int>(IterateAll<myunit>().size()), 1) << "the old one is gone already";
  EXPECT_EQ(next->VehicleType, 2);
  // What was left is added to the row's full starting life, not put in its place.
  EXPECT_FLOAT_EQ(next->Life, strength + 55.5f);
  // The row's own starting traps, the 4 left over, and 3 for clearing the stage. If the row starts
  // with 10, that makes 17.
  EXPECT_EQ(next->TrapNum, traps + 4 + 3);
  EXPECT_EQ(m->Mode, world::GAME_PLAY);
  EXPECT_EQ(m->Outcome, 0);
  EXPECT_EQ(m->OutcomeTime, 0);
  EXPECT_EQ(m->SelectedVehicle, 2) << "kept";
  EXPECT_EQ(test_::myStage->StageCount, 2);
  EXPECT_EQ(level_->MeshName, "arena2.msh");
  EXPECT_EQ(test_::V, (Vector{0, 1, 0}));
  EXPECT_TRUE(test_::Paused());

  // Life accumulates: the last stage's ending is the good one with 200 life or more.
  next->Life = 200;
  Frame();
  Won();
  ASSERT_NE(Iterate<Ender>(), nullptr);
  EXPECT_TRUE(Iterate<Ender>()->bBonus);
  EXPECT_EQ(m->Mode, world::GAME_END);
}

TEST_F(StageChainTest, ClearingAStageWithNoVehicleLeftStillGivesThreeTraps) {
  Chain(2);
  auto [strength, traps] = Fresh(0);
  Frame();
  Actor::M->Mode = world::GAME_PLAY;
  test_::GameStart();
  Frame();
  // The vehicle goes before the win, so nothing is left to carry: life is just the starting value,
  // but the 3 traps for clearing are still given.
  mother::Destroy(Iterate<myunit>().get());
  Frame();
  Won();
  auto next = Iterate<myunit>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Life, strength);
  EXPECT_EQ(next->TrapNum, traps + 3);
}

TEST_F(StageChainTest, TheMusicFollowsTheStages) {
  Chain(4);
  Mother* m = Actor::M;
  test_::SelectStart();
  EXPECT_EQ(Track(), 1) << "selection";
  m->Mode = world::GAME_PLAY;
  test_::GameStart();
  // The late track starts when the count of built stages reaches 3. Stage 4 starts nothing of its
  // own and leaves that track playing, which is why it is 3 again.
  int expected[] = {2, 2, 3, 3};  // stages 1 to 4
  for (int stageNo = 1; stageNo <= 4; stageNo++) {
    EXPECT_EQ(test_::myStage->StageCount, stageNo);
    EXPECT_EQ(Track(), expected[stageNo - 1]) << "stage " << stageNo;
    Frame();
    Won();
  }
  EXPECT_EQ(m->Mode, world::GAME_END);
  EXPECT_EQ(Track(), 0) << "the ending after the fourth stage has no music";
  test_::Reset();
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(test_::myStage->StageCount, 0);
}

TEST_F(FlowTest, TheThirdStageChangesTheMusic) {
  // The count is that of the stages built so far; the ending's stop comes
  // first, so after a third stage the late track plays even there.
  struct Case {
    int count;
    int track;
  } cases[] = {{2, 0}, {3, 3}, {4, 0}};
  for (const Case& c : cases) {
    KillAll<Ender>();
    Frame();
    Actor::M->PlayMusic(test_::kSingleMusic);
    test_::myStage->NextStage = "FIN";
    test_::myStage->StageCount = static_cast<uint8_t>(c.count);
    // With "FIN" as the next stage no new stage is built, so the count stays as set and only the
    // ending's stop and the check for 3 act on the music.
    test_::EndStage();
    EXPECT_EQ(Track(), c.track) << "count " << c.count;
    UnitNums = 3;
  }
}

TEST_F(FlowTest, AStageThatCannotBeLoadedGoesBackToTheTitle) {
  struct Case {
    const char* what;
    const char* file;  // as the stage names it
    bool start;        // the start of a match, not the step from a cleared stage
  } cases[] = {
      {"the first stage", "first.stg", true},
      {"the next stage", "stage09.stg", false},
      {"a next stage with no name", "", false},
  };
  Mother* m = Actor::M;
  for (const Case& c : cases) {
    KillAll<selector>();
    Frame();
    // Falling back to the title leaves the game paused, so the previous case's pause is lifted
    // first.
    test_::ClearPause();
    test_::FirstStage = c.start ? c.file : "stage01.stg";
    test_::myStage->NextStage = c.start ? "stage02.stg" : c.file;
    // Puts the turntable in place, so that its removal on the way back to the title is really
    // tested.
    if (c.start) test_::SelectStart();
    m->Mode = world::GAME_PLAY;
    testing::internal::CaptureStderr();
    if (c.start)
      test_::GameStart();
    else
      test_::EndStage();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m->Mode, world::GAME_TITLE) << c.what;
    // The message must quote the name as the stage gave it, so a bad file can be found from the
    // log.
    EXPECT_NE(err.find(std::string("\"") + c.file + "\""), std::string::npos) << c.what << ": " << err;
    // One line break means one message: a failed load is not reported again on the way back to the
    // title.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    Frame();
    EXPECT_EQ(Iterate<myunit>(), nullptr) << c.what << ": no arena to win";
    EXPECT_EQ(Iterate<selector>(), nullptr) << c.what;
  }
}

TEST_F(FlowTest, NetworkPlayAsksForItsOwnStage) {
  Mother* m = Actor::M;
  m->NetPlay = 1;
  m->Mode = world::GAME_PLAY;
  testing::internal::CaptureStderr();
  test_::GameStart();
  std::string err = testing::internal::GetCapturedStderr();
  // The stage cannot be loaded here, so the error message is what reveals which file was asked
  // for.
  EXPECT_NE(err.find("\"stage05.stg\""), std::string::npos) << err;
}

// Calls EndStage from the overlay's place in the frame, as the game does.
bool g_endStageDue = false;
// The hook receives only a time step, so what it needs from the test is passed through these
// variables. The test resets the counter before use.
int g_postRenders = 0;
Actor* g_doomed = nullptr;
void PostRenderThatEndsTheStage(float) {
  g_postRenders++;
  if (!g_endStageDue) return;
  // Cleared before EndStage, because the frame run inside it calls this hook again; with the flag
  // still set the calls would never end.
  g_endStageDue = false;
  mother::Destroy(g_doomed);  // destroyed in this frame: the nested one removes it
  test_::EndStage();
}

// Counts its ticks, which tells a test how many frames really ran for an actor, nested ones
// included.
class Ticker : public Actor {
 public:
  int Ticks = 0;
  void Tick(float dt) override {
    Actor::Tick(dt);
    Ticks++;
  }
};

TEST_F(FlowTest, EndStageRunsAWholeFrameInsideTheFrameThatCalledIt) {
  Mother* m = Actor::M;
  g_postRenders = 0;
  m->OnPostRender = PostRenderThatEndsTheStage;
  auto ticker = Spawn<Ticker>(nullptr);
  auto doomed = Spawn<Ticker>(nullptr);
  auto after = Spawn<Ticker>(nullptr);
  Frame();
  ASSERT_EQ(ticker->Ticks, 1);
  test_::myStage->NextStage = "FIN";
  g_doomed = doomed.get();
  // Armed only after a plain first frame, so the counts start from 1. The next Frame makes the
  // second tick and the second hook call; the frame nested in that hook makes the third of each.
  g_endStageDue = true;
  m->Mode = world::GAME_PLAY;

  Frame();

  EXPECT_EQ(g_postRenders, 3) << "the outer frame, the nested one inside it";
  EXPECT_EQ(ticker->Ticks, 3) << "ticked by the outer frame and the nested one";
  EXPECT_EQ(after->Ticks, 3);
  // Its second tick came in the outer frame, before the hook destroyed it, and the nested frame no
  // longer ticks it.
  EXPECT_EQ(doomed->Ticks, 2) << "removed by the nested frame";
  // The outer frame goes on after the nested one has already removed an actor, so the list must
  // end with neither pending indices nor empty slots.
  EXPECT_TRUE(m->DeadIndices.empty());
  for (const auto& a : m->Actors) EXPECT_NE(a, nullptr);
  EXPECT_EQ(Iterate<Ender>()->bFirstTickDone, true) << "the ending started in the nested frame";
  Frame();
  EXPECT_EQ(ticker->Ticks, 4);
  // The hook is a function of this test, so it is taken out again at the end.
  m->OnPostRender = nullptr;
}

TEST_F(FlowTest, APauseHoldsTheWorldButNotTheWindow) {
  auto ticker = Spawn<Ticker>(nullptr);
  // The limit counts paused frames too, which is why ten frames give only three ticks.
  platform_->SetFrameLimit(10);
  test_::Pause(100);
  EXPECT_TRUE(test_::Paused());
  EXPECT_EQ(test_::Loop(), test_::LoopEnd::Frames);
  // Frames 0 to 6 start at 0 to 96 ms, inside the pause; 7, 8 and 9 run.
  EXPECT_EQ(ticker->Ticks, 3);
  EXPECT_FALSE(test_::Paused());

  // With the frame limit lifted, the queued quit is what ends Loop.
  platform_->SetFrameLimit(-1);
  test_::Pause(300);
  platform_->PushQuit();
  EXPECT_EQ(test_::Loop(), test_::LoopEnd::Quit) << "closing the window is answered during a pause";
  EXPECT_EQ(ticker->Ticks, 3);
}

TEST_F(FlowTest, PausesDoNotAddUp) {
  test_::Pause(300);
  test_::Pause(100);
  platform_->AdvanceClock(200);
  EXPECT_TRUE(test_::Paused()) << "the later end holds";
  // The clock is now at 300, the end of the longer pause. Had the two been added it would last
  // until 400 and the game would still be held.
  platform_->AdvanceClock(100);
  EXPECT_FALSE(test_::Paused());
}

}  // namespace
