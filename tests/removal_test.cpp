// The deferred removal over many actors: each actor remembers its place in
// the list and among the removal marks, so these cases check that the
// survivors keep their spawn order, that marks stay single, that places are
// right again after a removal, and that lists edited by hand still work.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/registry.h"
#include "core/hud.h"
#include "tests/world_fixture.h"

namespace {

class Piece : public Actor {
 public:
  int Id = 0, Ticks = 0, Destroys = 0;
  // Destroyed in this actor's own tick, by number.
  std::vector<int> KillInTick;
  void Tick(float dt) override {
    Actor::Tick(dt);
    Ticks++;
    for (int id : KillInTick)
      for (const auto& a : IterateAll<Piece>())
        if (a->Id == id) mother::Destroy(a.get());
    KillInTick.clear();
  }
  void Destroyed() override { Destroys++; }
};

class RemovalTest : public WorldTest {
 protected:
  std::vector<std::shared_ptr<Piece>> Make(int n) {
    std::vector<std::shared_ptr<Piece>> out;
    for (int i = 0; i < n; i++) {
      out.push_back(Spawn<Piece>(nullptr));
      out.back()->Id = next_++;
    }
    return out;
  }
  // The ids of the listed pieces, in list order.
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& a : Actor::M->Actors)
      if (auto p = std::dynamic_pointer_cast<Piece>(a)) ids.push_back(p->Id);
    return ids;
  }
  int next_ = 0;
};

TEST_F(RemovalTest, ScatteredRemovalsOverSeveralFramesKeepTheSpawnOrder) {
  Mother* m = Actor::M;
  auto pieces = Make(40);
  std::vector<int> expected;
  for (int i = 0; i < 40; i++) expected.push_back(i);
  auto drop = [&](std::vector<int> ids) {
    for (int id : ids) expected.erase(std::remove(expected.begin(), expected.end(), id), expected.end());
  };

  // Backwards, twice over, and the first and the last.
  for (int id : {39, 31, 17, 0, 17, 31, 5}) mother::Destroy(pieces[id].get());
  EXPECT_EQ(m->DeadIndices, (std::vector<int>{39, 31, 17, 0, 5})) << "one mark each, in call order";
  EXPECT_EQ(pieces[17]->Destroys, 2) << "each call still tells the actor";
  Frame();
  drop({39, 31, 17, 0, 5});
  EXPECT_EQ(Ids(), expected);
  EXPECT_TRUE(m->DeadIndices.empty());

  // The places moved up: the marks must name the new ones.
  mother::Destroy(pieces[38].get());
  mother::Destroy(pieces[1].get());
  mother::Destroy(pieces[38].get());
  EXPECT_EQ(m->DeadIndices, (std::vector<int>{34, 0}));
  // Pieces spawned now join at the end and can go before they ever tick.
  auto late = Make(3);
  mother::Destroy(late[1].get());
  EXPECT_EQ(m->DeadIndices.back(), 36);
  expected.insert(expected.end(), {40, 41, 42});
  Frame();
  drop({38, 1, 41});
  EXPECT_EQ(Ids(), expected);
  EXPECT_EQ(late[1]->Ticks, 0);

  // Removals asked for during the pass, of pieces before and after the one
  // ticking: all of them still tick this frame and go at the next one.
  pieces[10]->KillInTick = {2, 10, 42, 20};
  Frame();
  EXPECT_EQ(Ids(), expected) << "still listed for the rest of the frame";
  EXPECT_EQ(m->DeadIndices.size(), 4u);
  Frame();
  drop({2, 10, 42, 20});
  EXPECT_EQ(Ids(), expected);
  EXPECT_EQ(pieces[3]->Ticks, 4) << "the survivors ticked every frame";

  // Everything at once.
  for (const auto& p : IterateAll<Piece>()) mother::Destroy(p.get());
  Frame();
  EXPECT_TRUE(Ids().empty());
}

TEST_F(RemovalTest, ListsEditedByHandStillLoseTheRightActor) {
  Mother* m = Actor::M;
  auto pieces = Make(6);
  // Taken out by hand: every later piece's remembered place is now wrong.
  std::erase(m->Actors, std::static_pointer_cast<Actor>(pieces[1]));
  // And one added by hand, never spawned.
  auto stray = std::make_shared<Piece>();
  stray->Id = 99;
  m->Actors.insert(m->Actors.begin(), stray);
  mother::Destroy(pieces[4].get());
  mother::Destroy(stray.get());
  mother::Destroy(pieces[4].get());
  mother::Destroy(pieces[1].get());  // not listed: told, not marked
  EXPECT_EQ(pieces[1]->Destroys, 1);
  EXPECT_EQ(m->DeadIndices, (std::vector<int>{4, 0}));
  Frame();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 5}));

  // Marks dropped by hand (as a reset of the world does) are made again.
  mother::Destroy(pieces[3].get());
  m->DeadIndices.clear();
  mother::Destroy(pieces[3].get());
  EXPECT_EQ(m->DeadIndices, (std::vector<int>{2}));
  Frame();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 5}));
}

// Two 2D actors among 3D ones: the 2D pass still comes after the 3D pass,
// each in list order, also for actors added during the frame.
TEST_F(RemovalTest, TheTwoDimensionalPassKeepsItsActorsAndOrder) {
  static std::vector<int> order;
  order.clear();
  class Flat : public hud {
   public:
    int Id = 0;
    void Begin() override { DP(); }  // no picture needed here
    void Tick(float) override { order.push_back(Id); }
  };
  class Solid : public Actor {
   public:
    int Id = 0;
    void Tick(float) override { order.push_back(Id); }
  };
  auto f1 = Spawn<Flat>(nullptr);
  f1->Id = 1;
  auto s2 = Spawn<Solid>(nullptr);
  s2->Id = 2;
  auto f3 = Spawn<Flat>(nullptr);
  f3->Id = 3;
  auto s4 = Spawn<Solid>(nullptr);
  s4->Id = 4;
  Frame();
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  order.clear();
  mother::Destroy(s2.get());
  mother::Destroy(f1.get());
  Frame();
  EXPECT_EQ(order, (std::vector<int>{4, 3}));
  order.clear();
  auto f5 = Spawn<Flat>(nullptr);
  f5->Id = 5;
  auto s6 = Spawn<Solid>(nullptr);
  s6->Id = 6;
  Frame();
  EXPECT_EQ(order, (std::vector<int>{4, 6, 3, 5}));
}

}  // namespace
