// The per-class actor lists against a full scan of the world list: after
// spawns (also from inside a spawn), removals over several frames, lists
// edited by hand and a change of stage, each class's list holds exactly the
// actors a scan finds, in the same order.
#include <memory>
#include <string>
#include <vector>

#include "arena/map.h"
#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/effects.h"
#include "core/registry.h"
#include "stage/stage.h"
#include "tests/world_fixture.h"

namespace {

class Vehicle : public Actor {};
class Enemy : public Vehicle {};
class Projectile : public Actor {};
// Spawns a projectile of its own as it begins.
class Launcher : public Vehicle {
 public:
  void Spawned() override { Spawn<Projectile>(this); }
};

template <class T>
std::vector<Actor*> Scan() {
  std::vector<Actor*> out;
  for (const auto& a : Actor::M->Actors)
    if (IsA<T>(a.get())) out.push_back(a.get());
  return out;
}

template <class T>
void ExpectListMatchesScan(const std::string& where) {
  EXPECT_EQ(ClassList<T>(), Scan<T>()) << where << ": " << typeid(T).name();
}

template <class... T>
void ExpectListsMatchScan(const std::string& where) {
  (ExpectListMatchesScan<T>(where), ...);
}

class ClassListsTest : public WorldTest {
 protected:
  void Frame() {
    WorldTest::Frame();
    Actor::M->TimeScale = 0;  // nobody moves or ages: only the removals happen
  }
};

// Each character one step: v e l p spawn a Vehicle, Enemy, Launcher or
// Projectile; 0-9 destroy the actor at that place of the world list; f runs a
// frame; q asks every class (a class asked about for the first time late
// builds its list then); x takes the first actor out by hand; i puts an Enemy
// in front by hand; c clears the list by hand.
struct Script {
  const char* name;
  const char* steps;
  bool askFirst;
};

TEST_F(ClassListsTest, ListsMatchAFullScanThroughSpawnsRemovalsAndHandEdits) {
  const Script scripts[] = {
      {"spawns only", "vepvlep", true},
      {"asked late", "vepvlepq", false},
      {"removed the same frame", "veplv02f", true},
      {"removed twice and over frames", "vevepp11f0fvle3f", true},
      {"spawned after a mark, before the removal", "vve0ppf", true},
      {"everything removed", "vep012f", true},
      {"a launcher and its shot", "lll1f0fl", true},
      {"taken out by hand", "veppxq0f", true},
      {"put in by hand", "vepiq1f", true},
      {"out and in by hand, same size", "vepxi2fq", true},
      {"cleared by hand, then spawns", "vepcqvef", true},
  };
  for (const Script& s : scripts) {
    Actor::M->Actors.clear();
    Actor::M->DeadIndices.clear();
    if (s.askFirst) ExpectListsMatchScan<Vehicle, Enemy, Launcher, Projectile>(std::string(s.name) + " at start");
    std::vector<std::shared_ptr<Actor>> keep;  // hand-edited actors stay alive, as in tests that edit
    for (const char* c = s.steps; *c; c++) {
      auto& actors = Actor::M->Actors;
      switch (*c) {
        case 'v': Spawn<Vehicle>(nullptr); break;
        case 'e': Spawn<Enemy>(nullptr); break;
        case 'l': Spawn<Launcher>(nullptr); break;
        case 'p': Spawn<Projectile>(nullptr); break;
        case 'f': Frame(); break;
        case 'q': break;
        case 'x':
          keep.push_back(actors.front());
          actors.erase(actors.begin());
          break;
        case 'i': actors.insert(actors.begin(), std::make_shared<Enemy>()); break;
        case 'c':
          keep.insert(keep.end(), actors.begin(), actors.end());
          actors.clear();
          Actor::M->DeadIndices.clear();
          break;
        default: {
          size_t k = static_cast<size_t>(*c - '0');
          ASSERT_LT(k, actors.size()) << s.name;
          mother::Destroy(actors[k].get());
        }
      }
      if (s.askFirst || *c == 'q' || c[1] == 0)
        ExpectListsMatchScan<Vehicle, Enemy, Launcher, Projectile>(std::string(s.name) + " after " + *c);
    }
  }
}

TEST_F(ClassListsTest, AChangeOfStageLeavesOnlyTheNewArenaInTheLists) {
  vector::Seed(5);
  auto level = Spawn<Level>(nullptr);
  Actor::M->LevelActor = level;
  auto s = Spawn<stage>(nullptr);
  Spawn<map>(nullptr);
  Spawn<enemyunit>(nullptr);
  Spawn<shot>(nullptr);
  Spawn<trap1>(nullptr);
  Spawn<i_power>(nullptr);
  Spawn<effects>(nullptr);
  ExpectListsMatchScan<unit, enemyunit, myunit, trap, shot, i_power, map, effects>("before");
  Frame();
  auto oldUnit = Iterate<enemyunit>();
  s->LevelMesh = "arena.msh";
  s->EnemyNum = 2;
  s->ChangeStage();
  EXPECT_EQ(IterateLive<enemyunit>().get() == oldUnit.get(), false) << "the new driver, not the old one";
  ExpectListsMatchScan<unit, enemyunit, myunit, trap, shot, i_power, map, effects>("while the old arena waits");
  Frame();
  ExpectListsMatchScan<unit, enemyunit, myunit, trap, shot, i_power, map, effects>("after");
  EXPECT_EQ(Scan<enemyunit>().size(), 2u);
  EXPECT_EQ(Scan<myunit>().size(), 1u);
  for (Actor* a : ClassList<unit>()) EXPECT_NE(a, oldUnit.get());
}

}  // namespace
