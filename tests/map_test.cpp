// Map collision: the rectangle test with its shrunk and grown borders, the
// face rule of obstacles, the push back to the border, and the pass over the
// world's actors that tells each actor once when it leaves the ground.
#include <cmath>
#include <vector>

#include "battle/myunit.h"
#include "core/registry.h"
#include "arena/map.h"
#include "tests/world_fixture.h"

namespace {

// A circle on the ground that counts its wall hits and keeps its velocity.
class Puck : public Actor {
 public:
  // Counts calls, not frames in contact: the map calls HitWall when a contact begins and not again
  // while it lasts.
  int Hits = 0;
  void DP() override {
    Actor::DP();
    // The map passes over actors without this flag.
    bCollideWorld = true;
    CollisionRadius = 10;
  }
  // Does not call the base version, so any change of place seen in these tests comes from the
  // map's push.
  void HitWall() override { Hits++; }
};

class MapTest : public WorldTest {
 protected:
  std::shared_ptr<Puck> PuckAt(float x, float z, float r = 10) {
    auto p = Spawn<Puck>(nullptr);
    p->Location = {x, 5, z};
    // Set after Spawn, so it replaces the 10 that DP gave.
    p->CollisionRadius = r;
    return p;
  }
};

// With inside true the area is ground, and the result says whether the whole circle fits in it.
// With false it is an obstacle, and the result says whether the circle touches it. The border is
// recorded when there is something to push against: a false result for ground, a true one for an
// obstacle.
struct RectCase {
  const char* what;
  Area area;
  bool inside;
  float x, z;
  bool result;
  bool records;  // CurrentHit and Current are written
  Area hit;      // the recorded rectangle when records
};

TEST_F(MapTest, RectangleTestShrinksOrGrowsByTheRadiusAndRecordsFailures) {
  // No case records this rectangle, so finding it afterwards proves that nothing was written.
  const Area none{-1, -1, -1, -1};
  // The radius is 10, so 0..100 becomes 10..90 as ground and -10..110 as an obstacle, borders
  // included. An empty rectangle is refused by its own size, before growing: the zero-width
  // obstacle 50..50 would otherwise become 40..60 and hold the circle at 50.
  const std::vector<RectCase> cases = {
      {"on the shrunk border", {0, 0, 100, 100}, true, 10, 50, true, false, none},
      {"on the far shrunk corner", {0, 0, 100, 100}, true, 90, 90, true, false, none},
      {"just past the shrunk border", {0, 0, 100, 100}, true, 9.9f, 50, false, true, {10, 10, 90, 90}},
      {"outside on Z", {0, 0, 100, 100}, true, 50, 95, false, true, {10, 10, 90, 90}},
      {"touching the grown obstacle", {0, 0, 100, 100}, false, -10, 50, true, true, {-10, -10, 110, 110}},
      {"inside the obstacle", {0, 0, 100, 100}, false, 50, 50, true, true, {-10, -10, 110, 110}},
      {"clear of the obstacle", {0, 0, 100, 100}, false, -10.1f, 50, false, false, none},
      {"inverted drivable", {100, 0, 0, 100}, true, 50, 50, false, false, none},
      {"inverted obstacle", {0, 100, 100, 0}, false, 50, 50, false, false, none},
      {"zero-width obstacle", {50, 0, 50, 100}, false, 50, 50, false, false, none},
      {"zero-depth drivable", {0, 50, 100, 50}, true, 50, 50, false, false, none},
      {"NaN obstacle", {0, 0, NAN, 100}, false, 50, 50, false, false, none},
  };
  auto p = PuckAt(0, 0);
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    p->Location = {c.x, 5, c.z};
    map::CurrentHit = none;
    // Starts as the opposite of what a recording would write, so both a write and its absence can
    // be seen.
    map::Current = !c.inside;
    EXPECT_EQ(map::InArea(c.area, p.get(), c.inside), c.result);
    if (c.records) {
      EXPECT_EQ(map::CurrentHit, c.hit);
      EXPECT_EQ(map::Current, c.inside);
    } else {
      EXPECT_EQ(map::CurrentHit, none);
      EXPECT_EQ(map::Current, !c.inside);
    }
  }
}

struct FaceCase {
  const char* what;
  Area grown;  // the obstacle already grown by the radius
  float x, z;
  // Factors for the velocity rather than a unit normal: -1 reverses an axis, 1 keeps it.
  Vector normal;
  float newX, newZ;
};

TEST_F(MapTest, ObstacleFaceUsesDepthOverWidth) {
  // The X side is chosen when |dx| > s * |dz|, measured from the centre. For dx 20, dz 44 that is
  // 20 against 22, so the Z side wins. When both are equal, dz decides: zero or above gives the Z
  // side, below zero the X side.
  const Area wide{-90, -45, 90, 45};  // 180 x 90: s = 0.5
  const Area square{-50, -50, 50, 50};
  const std::vector<FaceCase> cases = {
      // Came in through the long side, but |dx| 60 > 0.5 x |dz| 45.
      {"wide, dx 60 dz 45", wide, 60, 45, {-1, 1, 1}, 90, 45},
      {"wide, dx -60 dz -45", wide, -60, -45, {-1, 1, 1}, -90, -45},
      {"wide, dx 20 dz 44", wide, 20, 44, {1, 1, -1}, 20, 45},
      {"wide, dx 10 dz -40", wide, 10, -40, {1, 1, -1}, 10, -45},
      {"wide, on the split, dz above", wide, 20, 40, {1, 1, -1}, 20, 45},
      {"wide, on the split, dz below", wide, 20, -40, {-1, 1, 1}, 90, -40},
      {"square, diagonal dz 0 counts as +Z", square, 0, 0, {1, 1, -1}, 0, 50},
      {"square, diagonal above", square, -30, 30, {1, 1, -1}, -30, 50},
      {"square, diagonal below right", square, 30, -30, {-1, 1, 1}, 50, -30},
      {"square, diagonal below left", square, -30, -30, {-1, 1, 1}, -50, -30},
      {"square, -X", square, -40, 10, {-1, 1, 1}, -50, 10},
      {"square, -Z", square, -10, -40, {1, 1, -1}, -10, -50},
  };
  auto p = PuckAt(0, 0);
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // HitNormal and HitProc read the border that InArea last recorded in these statics. Setting
    // them by hand tests the face rule without the search for a contact.
    map::CurrentHit = c.grown;
    map::Current = false;
    p->Location = {c.x, 7, c.z};
    p->Velocity = {3, 4, 5};
    // Asked before HitProc, which moves the puck and so changes the offsets that the face is
    // chosen from.
    Vector n = map::HitNormal(p.get());
    EXPECT_EQ(n.X, c.normal.X);
    EXPECT_EQ(n.Y, 1);
    EXPECT_EQ(n.Z, c.normal.Z);
    map::HitProc(p.get());
    EXPECT_EQ(p->Location.X, c.newX);
    EXPECT_EQ(p->Location.Y, 7);
    EXPECT_EQ(p->Location.Z, c.newZ);
    EXPECT_EQ(p->Velocity.X, 3) << "the push leaves the velocity alone";
  }
}

// Unlike an obstacle, which picks one face, leaving the ground treats each axis by itself. At
// (-20, 120) both are past 10..90, so both reflect and the puck lands on the corner (10, 90).
TEST_F(MapTest, LeftGroundReflectsTheAxesPastTheBorderAndClampsToIt) {
  struct Case {
    float x, z;
    Vector normal;
    float newX, newZ;
  };
  const std::vector<Case> cases = {
      {95, 50, {-1, 1, 1}, 90, 50},   {5, 50, {-1, 1, 1}, 10, 50},   {50, 95, {1, 1, -1}, 50, 90},
      {50, -3, {1, 1, -1}, 50, 10},   {95, 95, {-1, 1, -1}, 90, 90}, {-20, 120, {-1, 1, -1}, 10, 90},
      {90, 50, {-1, 1, 1}, 90, 50},  // on the border itself still reflects
  };
  auto p = PuckAt(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    map::CurrentHit = {10, 10, 90, 90};
    // True selects the rule for ground; false would apply the obstacle's face rule to the same
    // rectangle.
    map::Current = true;
    p->Location = {c.x, 0, c.z};
    Vector n = map::HitNormal(p.get());
    EXPECT_EQ(n.X, c.normal.X);
    EXPECT_EQ(n.Z, c.normal.Z);
    map::HitProc(p.get());
    EXPECT_EQ(p->Location.X, c.newX);
    EXPECT_EQ(p->Location.Z, c.newZ);
  }
}

TEST_F(MapTest, ActorDrivingIntoThePlusXSideIsToldOnceAndKeptAtTheBorder) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(0, 0, 1000, 500, true);
  // With radius 40 the border lies at 1000 - 40 = 960, so the puck starts outside it.
  auto p = PuckAt(980, 250, 40);
  p->Velocity = {600, 0, 0};
  for (int frame = 0; frame < 5; frame++) {
    // Only the map ticks here, so the move is made by hand. From 960 it goes to 990 each time and
    // must be pushed back again, though HitWall is not repeated.
    p->Location.X += 30;
    m->Tick(1 / 60.0f);
    EXPECT_EQ(p->Location.X, 960) << "ex - r, frame " << frame;
    EXPECT_EQ(p->Location.Z, 250);
    EXPECT_TRUE(p->bWallHit);
  }
  EXPECT_EQ(p->Hits, 1) << "HitWall only on the first frame outside";
  p->Location.X = 500;
  // A tick in the free clears bWallHit, and only then can the next contact call HitWall again.
  m->Tick(1 / 60.0f);
  EXPECT_FALSE(p->bWallHit);
  p->Location.X = 990;
  m->Tick(1 / 60.0f);
  EXPECT_EQ(p->Hits, 2) << "a new contact after driving free";
}

TEST_F(MapTest, VehicleDrivingIntoThePlusXSideBouncesBackAtTheBorder) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(-1000, -500, 1000, 500, true);
  auto car = Spawn<myunit>(nullptr);
  // Taken from the vehicle, so the numbers below hold for whatever radius it has.
  float r = car->CollisionRadius;
  ASSERT_GT(r, 0);
  car->Location = {1000 - r + 12, 0, 100};  // this frame's move took it past the border
  car->Velocity = {800, 0, -60};
  m->Tick(1 / 60.0f);
  EXPECT_EQ(car->Location.X, 1000 - r);
  EXPECT_EQ(car->Location.Z, 100);
  EXPECT_FLOAT_EQ(car->Velocity.X, -600) << "reversed and damped by 0.75";
  EXPECT_FLOAT_EQ(car->Velocity.Z, -45) << "the other axis only damped";
  // A second bounce would turn -600 into 450 and send the car back into the wall. The contact flag
  // prevents that, while the push still applies.
  car->Location.X += 5;  // still against the wall next frame: pushed, not bounced again
  m->Tick(1 / 60.0f);
  EXPECT_EQ(car->Location.X, 1000 - r);
  EXPECT_FLOAT_EQ(car->Velocity.X, -600);
}

TEST_F(MapTest, OverlappingDrivableRectanglesLetTheActorCrossFreely) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(0, 0, 100, 100, true);
  // A circle has to fit wholly into one of the rectangles. With radius 10 the first allows x
  // 10..90 and the corridor 70..290, so between 70 and 90 it fits both and can pass from one to
  // the other.
  m->AddArea(60, 40, 300, 60, true);  // a corridor out of the first
  auto p = PuckAt(50, 50);
  // Ends at 290, exactly on the corridor's shrunk border, which still counts as inside.
  for (float x = 50; x <= 290; x += 10) {
    p->Location = {x, 0, 50};
    m->Tick(0.016f);
    ASSERT_EQ(p->Location.X, x);
    ASSERT_EQ(p->Location.Z, 50);
  }
  EXPECT_EQ(p->Hits, 0);
  p->Location = {200, 0, 55};  // the corridor is only 20 deep: r 10 leaves z 50 alone
  m->Tick(0.016f);
  EXPECT_EQ(p->Hits, 1);
  EXPECT_EQ(p->Location.Z, 50);
}

TEST_F(MapTest, ObstacleInsideTheGroundPushesToItsGrownBorder) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(-1000, -1000, 1000, 1000, true);
  m->AddArea(-80, -35, 80, 35, false);  // grown by 10: 180 x 90
  // On the long side of the grown border, yet 60 > 0.5 * 45 = 22.5 makes it the X side.
  auto p = PuckAt(60, 45);
  m->Tick(0.016f);
  EXPECT_EQ(p->Hits, 1);
  EXPECT_EQ(p->Location.X, 90) << "the +X border although it came from +Z";
  EXPECT_EQ(p->Location.Z, 45);
  m->Tick(0.016f);
  EXPECT_TRUE(p->bWallHit) << "just touching the grown border still counts";
  EXPECT_EQ(p->Hits, 1) << "but is not told again";
  EXPECT_EQ(p->Location.X, 90);
}

TEST_F(MapTest, OnlyActorsWithWorldCollisionAreTested) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(0, 0, 100, 100, true);
  auto in = PuckAt(500, 500);
  auto ghost = PuckAt(500, 500);
  // Both pucks stand in the same place outside the ground, so this flag is all that tells them
  // apart.
  ghost->bCollideWorld = false;
  m->Tick(0.016f);
  EXPECT_EQ(in->Hits, 1);
  EXPECT_EQ(in->Location.X, 90);
  EXPECT_EQ(ghost->Hits, 0);
  EXPECT_EQ(ghost->Location.X, 500);
}

TEST_F(MapTest, NoUsableDrivableGroundMeansNoCollision) {
  struct Case {
    const char* what;
    std::vector<Area> in, out;
  };
  const std::vector<Case> cases = {
      {"no rectangles", {}, {}},
      {"obstacles only", {}, {{0, 0, 2000, 2000}}},
      {"only inverted ground", {{100, 100, 0, 0}, {0, 0, 0, 100}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = Spawn<map>(nullptr);
    // The lists are filled directly, so even the empty rectangles reach the tick as they are.
    m->InAreas = c.in;
    m->OutAreas = c.out;
    auto p = PuckAt(1234, 567);
    // Stands for a contact left over from another actor. If the tick used it without finding one
    // of its own, the puck would be pulled into 0..1.
    map::CurrentHit = {0, 0, 1, 1};
    map::Current = true;
    for (int i = 0; i < 3; i++) m->Tick(0.016f);
    EXPECT_EQ(p->Hits, 0);
    EXPECT_EQ(p->Location.X, 1234);
    EXPECT_EQ(p->Location.Z, 567);
    // The world lives on through all cases, and a puck left behind would be tested by the next
    // case's map too.
    mother::Destroy(p.get());
    mother::Destroy(m.get());
  }
}

TEST_F(MapTest, EmptyObstaclesAreSkippedAndEmptyGroundBesideRealGroundIsHarmless) {
  auto m = Spawn<map>(nullptr);
  m->AddArea(0, 0, 100, 100, true);
  m->AddArea(300, 0, 200, 100, true);  // inverted: contains nothing, leaves no border
  m->AddArea(50, 0, 50, 100, false);   // zero width
  // Grown by 10 this becomes the single point (50, 50), just where the puck stands, so it must be
  // refused for being inverted before it is grown.
  m->AddArea(60, 60, 40, 40, false);   // inverted
  auto p = PuckAt(50, 50);
  m->Tick(0.016f);
  EXPECT_EQ(p->Hits, 0);
  EXPECT_EQ(p->Location.X, 50);
  // Past the real ground's border at 90 and short of the inverted one, which must not offer a
  // border of its own to be pushed to.
  p->Location = {150, 0, 50};
  m->Tick(0.016f);
  EXPECT_EQ(p->Hits, 1);
  EXPECT_EQ(p->Location.X, 90) << "pushed back onto the real ground";
  EXPECT_EQ(p->Location.Z, 50);
}

}  // namespace
