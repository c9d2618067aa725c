// The stage actor: stage files saved and loaded back, where they are looked
// for, the files it refuses, and the arena it builds for single and network
// play (map, level, vehicles, fog and background).
#include <GL/gl.h>

#include <vector>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/effects.h"
#include "core/registry.h"
#include "arena/map.h"
#include "stage/stage.h"
#include "tests/world_fixture.h"

namespace {

class StageTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Loading draws a random X for drivers that start on zero. The fixed seed makes those draws
    // repeat, so the checks for a value other than 0 cannot fail by chance.
    vector::Seed(5);
    level_ = Spawn<Level>(nullptr);
    // A build puts the stage's mesh and scale on this actor, so it has to be in place before a
    // test calls ChangeStage or ChangeStageNet.
    Actor::M->LevelActor = level_;
    s_ = Spawn<stage>(nullptr);
  }
  // A stage with every field away from its default.
  static void Fill(stage* s) {
    s->EnemyStart[0] = {100, 1, -200};
    s->EnemyStart[1] = {0, 2, 300};  // X exactly 0, and a driver of this stage
    s->EnemyStart[2] = {0, 3, 400};  // X exactly 0, but beyond EnemyNum
    s->PlayerStart = {-500, 4, 250};
    // The fractions used here, such as 0.25, 4800.5 and 1.5, are exact in binary, so the tests can
    // compare them for equality after a trip through a file.
    s->BackColor[0] = 0.25f;
    s->BackColor[1] = 0.5f;
    s->BackColor[2] = 0.75f;
    s->LevelMesh = "arena.msh";
    s->NextStage = "stage02.stg";
    s->Title = "Sand Pit";
    s->FogStart = 1200;
    s->FogEnd = 4800.5f;
    s->Scale = 1.5f;
    s->EnemyNum = 2;
    s->bFog = true;
    s->InAreas = {{-1000, -1000, 1000, 1000}, {900, -50, 1600, 50}};
    s->OutAreas = {{-80, -35, 80, 35}};
  }
  // Copies field by field, and the comparisons through Fields() see only what is copied here. A
  // field added to the stage file must be added here and to Fill, or its loss would go unnoticed.
  // StageCount is not part of the file and is checked on its own.
  static StageFile FileOf(const stage& s) {
    StageFile f;
    for (int i = 0; i < 3; i++) f.EnemyStart[i] = s.EnemyStart[i];
    f.PlayerStart = s.PlayerStart;
    for (int i = 0; i < 3; i++) f.BackColor[i] = s.BackColor[i];
    f.LevelMesh = s.LevelMesh;
    f.NextStage = s.NextStage;
    f.Title = s.Title;
    f.FogStart = s.FogStart;
    f.FogEnd = s.FogEnd;
    f.Scale = s.Scale;
    f.EnemyNum = s.EnemyNum;
    f.bFog = s.bFog;
    f.InAreas = s.InAreas;
    f.OutAreas = s.OutAreas;
    return f;
  }
  // Every field of the stage, as the bytes a writer would make of it.
  static std::string Fields(const stage& s) { return EncodeStage(FileOf(s)); }

  std::shared_ptr<Level> level_;
  std::shared_ptr<stage> s_;
};

TEST_F(StageTest, SetUpIsHiddenWithBlackBackground) {
  EXPECT_TRUE(s_->bHidden);
  EXPECT_EQ(s_->BackColor[0], 0);
  EXPECT_EQ(s_->Scale, 1);
  EXPECT_EQ(s_->StageCount, 0);
}

TEST_F(StageTest, SavedStageLoadsBackFieldForField) {
  Fill(s_.get());
  s_->SaveStage("round.stg");
  auto back = Spawn<stage>(nullptr);
  back->Title = "old";
  // Three old rectangles against the two in the file: a load that appended, or overwrote only the
  // front of the list, would leave the wrong number.
  back->InAreas = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  ASSERT_TRUE(back->LoadStage("round.stg"));

  // Driver 1 stood on X = 0: it moves by less than a unit; driver 2 is not on this stage.
  EXPECT_GE(back->EnemyStart[1].X, 0);
  EXPECT_LT(back->EnemyStart[1].X, 1);
  EXPECT_NE(back->EnemyStart[1].X, 0) << "seeded: the draw is not exactly 0";
  // EnemyNum is 2, so index 2 is no driver of this stage and its zero stays as saved.
  EXPECT_EQ(back->EnemyStart[2].X, 0);
  // Takes back the random shift, the one intended difference, so that the rest can be compared
  // byte for byte.
  back->EnemyStart[1].X = 0;
  EXPECT_EQ(Fields(*back), Fields(*s_));
  EXPECT_EQ(back->InAreas.size(), 2u) << "the lists are replaced, not appended to";
}

TEST_F(StageTest, SavedFileHasTheDocumentedSize) {
  Fill(s_.get());
  s_->SaveStage("size.stg");
  std::string bytes;
  ASSERT_TRUE(files::ReadWhole("size.stg", &bytes));
  // A header of 7 bytes, the texts "arena.msh" (9), "stage02.stg" (11) and "Sand Pit" (8), 72
  // bytes of fixed size, and 16 for each of the three rectangles: 155 in all.
  EXPECT_EQ(bytes.size(), 7u + 9 + 11 + 8 + 72 + 16 * 3);
  s_->Title = "Short";
  s_->SaveStage("size.stg");
  ASSERT_TRUE(files::ReadWhole("size.stg", &bytes));
  // The new title is three letters shorter, so the file must shrink to 152 bytes. Writing over the
  // old content without cutting it off would leave 155.
  EXPECT_EQ(bytes.size(), 7u + 9 + 11 + 5 + 72 + 16 * 3) << "an existing file is replaced";
}

TEST_F(StageTest, EnemyStartOnZeroMovesOnlyForDriversOfTheStage) {
  struct Case {
    uint8_t enemies;
    bool moved[3];
  };
  // Only indexes below the number of drivers may move: with one driver the first start shifts and
  // the other two stay on 0.
  const std::vector<Case> cases = {{0, {false, false, false}},
                                   {1, {true, false, false}},
                                   {3, {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.enemies));
    StageFile f;
    f.EnemyNum = c.enemies;
    f.EnemyStart[0] = {0, 0, 10};
    f.EnemyStart[1] = {-0.0f, 0, 20};  // minus zero is zero too
    f.EnemyStart[2] = {0, 0, 30};
    Put("stage/zero.stg", EncodeStage(f));
    // The same stage actor is loaded in each row, so every load must also replace the shifted X
    // values left by the row before.
    ASSERT_TRUE(s_->LoadStage("zero.stg"));
    for (int i = 0; i < 3; i++) {
      float x = s_->EnemyStart[i].X;
      if (c.moved[i]) {
        EXPECT_GT(x, 0) << i;
        EXPECT_LT(x, 1) << i;
      } else {
        EXPECT_EQ(x, 0) << i;
      }
      // The file has Z at 10, 20 and 30 for the three starts.
      EXPECT_EQ(s_->EnemyStart[i].Z, 10.0f * (i + 1)) << "only X moves";
    }
  }
}

TEST_F(StageTest, FileIsLookedForAsNamedThenInTheStageFolder) {
  // The two files differ in their title, which tells afterwards which of them was read.
  StageFile here, folder;
  here.Title = "here";
  folder.Title = "folder";
  Put("stage/a.stg", EncodeStage(folder));
  ASSERT_TRUE(s_->LoadStage("a.stg"));
  EXPECT_EQ(s_->Title, "folder");
  Put("a.stg", EncodeStage(here));
  ASSERT_TRUE(s_->LoadStage("a.stg"));
  EXPECT_EQ(s_->Title, "here") << "the name as given comes first";
  // A test for mere existence would stop at this folder and never reach stage/b.stg.
  std::filesystem::create_directories("b.stg");  // a folder by that name is no stage file
  Put("stage/b.stg", EncodeStage(folder));
  ASSERT_TRUE(s_->LoadStage("b.stg"));
  EXPECT_EQ(s_->Title, "folder");
}

TEST_F(StageTest, MissingOrRefusedFilesLeaveEveryFieldUnchanged) {
  StageFile good;
  good.Title = "good";
  good.EnemyNum = 3;
  good.InAreas = {{0, 0, 10, 10}};
  std::string bytes = EncodeStage(good);
  std::string fourDrivers = bytes;
  // Byte 6, the last of the header, holds the number of drivers. A stage has three enemy starts,
  // so 4 is out of range.
  fourDrivers[6] = 4;
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;  // written to stage/<name> unless empty and marked missing
    bool write;
  };
  const std::vector<Case> cases = {
      {"missing", "none.stg", "", false},
      {"empty file", "empty.stg", "", true},
      {"header only", "header.stg", bytes.substr(0, 7), true},
      {"one byte short", "short.stg", bytes.substr(0, bytes.size() - 1), true},
      {"four drivers", "four.stg", fourDrivers, true},
  };
  Fill(s_.get());
  // Fields() does not cover the count, so it gets a value of its own to be checked after each
  // refusal.
  s_->StageCount = 3;
  const std::string before = Fields(*s_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.write) Put(std::string("stage/") + c.name, c.bytes);
    EXPECT_FALSE(s_->LoadStage(c.name));
    EXPECT_EQ(Fields(*s_), before);
    EXPECT_EQ(s_->StageCount, 3);
  }
  // The damaged files were made from these bytes. Reading them whole shows that the damage caused
  // the refusals, not the stage itself.
  Put("stage/good.stg", bytes);
  EXPECT_TRUE(s_->LoadStage("good.stg")) << "the intact file is read";
}

TEST_F(StageTest, SingleBuildReplacesTheArenaAndSpawnsDriversAndPlayer) {
  // One actor of each kind that a build clears, and an effect that it keeps. The pointers held
  // here also keep the old objects' memory in use, so no new actor can take an old address and
  // upset the comparison by address below.
  auto oldMap = Spawn<map>(nullptr);
  auto oldUnit = Spawn<enemyunit>(nullptr);
  auto oldShot = Spawn<shot>(nullptr);
  auto oldTrap = Spawn<trap1>(nullptr);
  auto oldItem = Spawn<i_power>(nullptr);
  auto effect = Spawn<effects>(nullptr);
  Frame();  // the traps' and items' own spawns settle

  Fill(s_.get());
  s_->EnemyNum = 3;
  // Fill leaves these two on X = 0. They get places of their own, since all three drivers take
  // part here.
  s_->EnemyStart[1].X = 50;
  s_->EnemyStart[2].X = -50;
  Actor::M->SelectedVehicle = 2;
  s_->ChangeStage();
  Actor::M->TimeScale = 0;  // a frame without time: the removals happen, nobody moves
  Frame();

  for (Actor* gone : {static_cast<Actor*>(oldMap.get()), static_cast<Actor*>(oldUnit.get()),
                      static_cast<Actor*>(oldShot.get()),
                      static_cast<Actor*>(oldTrap.get()), static_cast<Actor*>(oldItem.get())})
    for (const auto& a : Actor::M->Actors) EXPECT_NE(a.get(), gone) << "the old arena is cleared";
  bool effectKept = false;
  for (const auto& a : Actor::M->Actors) effectKept |= a == effect;
  EXPECT_TRUE(effectKept) << "effects in flight stay";

  auto maps = IterateAll<map>();
  ASSERT_EQ(maps.size(), 1u);
  auto drivers = IterateAll<enemyunit>();
  ASSERT_EQ(drivers.size(), 3u);
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drivers[i]->EnemyIndex, i) << "in order";
    EXPECT_EQ(drivers[i]->VehicleType, i);
    EXPECT_EQ(drivers[i]->Team, 1);
    EXPECT_EQ(drivers[i]->Rotation, Rotator{});
    EXPECT_EQ(drivers[i]->Owner, nullptr);
    // The index of a driver is also its vehicle type, and its values come from that row of UData.
    EXPECT_EQ(drivers[i]->Strength, unit::UData[i].Strength) << "drives its own row";
    EXPECT_EQ(drivers[i]->MeshName, unit::UData[i].MeshName);
  }
  EXPECT_EQ(drivers[0]->Location.X, 100);
  EXPECT_EQ(drivers[0]->Location.Z, -200);
  EXPECT_EQ(drivers[1]->Location.X, 50);
  // The stage's scale is 1.5, yet the start stays at 400: start positions are not scaled.
  EXPECT_EQ(drivers[2]->Location.Z, 400);

  auto players = IterateAll<myunit>();
  ASSERT_EQ(players.size(), 1u);
  const myunit& me = *players[0];
  // The type comes from SelectedVehicle, not from the stage, and picks the player's row of UData.
  EXPECT_EQ(me.VehicleType, 2);
  EXPECT_EQ(me.TopSpeed, unit::UData[2].TopSpeed);
  EXPECT_EQ(me.MeshName, unit::UData[2].MeshName);
  EXPECT_EQ(me.Team, 0);
  EXPECT_EQ(me.Location.X, -500);
  EXPECT_EQ(me.Location.Z, 250);
  // The player's facing follows from where it starts: the rotation of the start position, times
  // -1. The checks below also want the yaw brought back into the range from 0 up to, but not
  // including, 65536.
  Rotator facing = Vector{-500, 4, 250}.toRot() * -1;
  EXPECT_EQ(me.Rotation, facing);
  EXPECT_GE(me.Rotation.Yaw, 0);
  EXPECT_LT(me.Rotation.Yaw, 65536);
  EXPECT_EQ(s_->StageCount, 1);
}

TEST_F(StageTest, ScaleTwoDoublesLevelAndRectanglesButNotTheStarts) {
  Fill(s_.get());
  s_->Scale = 2;
  s_->ChangeStage();
  // No frame has run since the build, so the new map must be in the list as soon as ChangeStage
  // returns.
  auto m = Iterate<map>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->InAreas.size(), 2u);
  // Each of the four numbers is doubled: 900, -50, 1600, 50 become 1800, -100, 3200, 100.
  EXPECT_EQ(m->InAreas[1], (Area{1800, -100, 3200, 100}));
  ASSERT_EQ(m->OutAreas.size(), 1u);
  EXPECT_EQ(m->OutAreas[0], (Area{-160, -70, 160, 70}));
  // The map must scale a copy. If the stage's own lists were doubled, building the same stage
  // again would double them once more.
  EXPECT_EQ(s_->InAreas[1], (Area{900, -50, 1600, 50})) << "the stage keeps its own lists";
  EXPECT_EQ(s_->OutAreas[0], (Area{-80, -35, 80, 35}));
  EXPECT_EQ(level_->DrawScale.X, 2);
  EXPECT_EQ(level_->DrawScale.Y, 2);
  EXPECT_EQ(level_->DrawScale.Z, 2);
  EXPECT_EQ(level_->MeshName, "arena.msh");
  EXPECT_EQ(Iterate<myunit>()->Location.X, -500);
  EXPECT_EQ(Iterate<enemyunit>()->Location.X, 100);
}

TEST_F(StageTest, BuildSetsFogAndBackgroundAndCountsStages) {
  Fill(s_.get());
  s_->ChangeStage();
  Mother* m = Actor::M;
  EXPECT_TRUE(m->bFog);
  EXPECT_EQ(m->FogStart, 1200);
  EXPECT_EQ(m->FogEnd, 4800.5f);
  EXPECT_EQ(m->FogColor, (Color{0.25f, 0.5f, 0.75f, 1}));
  GLfloat clear[4];
  // The background is read back from OpenGL itself, which shows that the build really set the
  // clear colour there; its alpha is 1, like the fog's.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  EXPECT_FLOAT_EQ(clear[1], 0.5f);
  EXPECT_FLOAT_EQ(clear[2], 0.75f);
  EXPECT_FLOAT_EQ(clear[3], 1);
  s_->bFog = false;
  s_->EnemyNum = 0;
  // The second build must switch off the fog that the first one turned on, not just leave it
  // alone.
  s_->ChangeStage();
  EXPECT_FALSE(m->bFog);
  EXPECT_EQ(s_->StageCount, 2);
  // The first build's vehicles leave the list in this frame. One unit is left after it, the new
  // player, as the stage now has no drivers.
  Frame();
  EXPECT_EQ(IterateAll<enemyunit>().size(), 0u);
  EXPECT_EQ(IterateAll<unit>().size(), 1u) << "the second build replaced the first's vehicles";
}

TEST_F(StageTest, NetworkBuildPlacesBothPlayersBySide) {
  struct Case {
    int side;
    float meX, remoteX;
    int meTeam, remoteTeam;
  };
  // Side 0 takes the player's start and team 0, side 1 the first enemy start and team 1, and the
  // remote vehicle takes the other place. Two machines with opposite sides therefore agree on who
  // stands where.
  const std::vector<Case> cases = {{0, -500, 100, 0, 1}, {1, 100, -500, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Fill(s_.get());
    s_->EnemyNum = 3;  // no computer drivers in network play, whatever the file says
    Actor::M->PlayerSide = c.side;
    Actor::M->SelectedVehicle = 1;
    // Differs from the local choice and lies beyond the three types that computer drivers use, so
    // a mix-up of the two vehicles would show.
    Actor::M->RemoteVehicle = 4;
    s_->ChangeStageNet();
    Actor::M->TimeScale = 0;
    Frame();
    auto remotes = IterateAll<netunit>();
    ASSERT_EQ(remotes.size(), 1u);
    // The remote vehicle counts as an enemyunit too, so a total of one leaves no room for a
    // computer driver.
    EXPECT_EQ(IterateAll<enemyunit>().size(), 1u) << "the remote player only";
    auto players = IterateAll<myunit>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->Location.X, c.meX);
    EXPECT_EQ(players[0]->Team, c.meTeam);
    EXPECT_EQ(players[0]->VehicleType, 1);
    // Unlike in single play, both vehicles start without any rotation.
    EXPECT_EQ(players[0]->Rotation, Rotator{});
    EXPECT_EQ(remotes[0]->Location.X, c.remoteX);
    EXPECT_EQ(remotes[0]->Team, c.remoteTeam);
    EXPECT_EQ(remotes[0]->VehicleType, 4);
    EXPECT_EQ(remotes[0]->Strength, unit::UData[4].Strength);
    EXPECT_EQ(players[0]->Strength, unit::UData[1].Strength);
    EXPECT_EQ(remotes[0]->EnemyIndex, 0);
    EXPECT_EQ(remotes[0]->Rotation, Rotator{});
    EXPECT_EQ(Iterate<map>()->InAreas[0], (Area{-1500, -1500, 1500, 1500})) << "scaled by 1.5";
  }
  // One build for each side: network builds count as stages too, and Fill leaves the count alone.
  EXPECT_EQ(s_->StageCount, 2);
}

}  // namespace
