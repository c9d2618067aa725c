// Explosions and flames: the shock wave's damage and whom it spares, flames
// and the muzzle flash riding with their vehicle, and the baked effect
// meshes glowing on screen (growing ones start invisible, the Binder's light
// only once shown).
#include <filesystem>
#include <string>
#include <vector>

#include "battle/shock_wave.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "tests/bake_fixture.h"
#include "tests/weapon_fixture.h"

namespace {

// These tests spawn effects beside vehicles, step the world frame by frame, and check damage,
// position, lifetime or pixels after each step. Effects that belong to a vehicle take it as their
// owner, and both the shock wave's choice of victims and the flames' position depend on that link.
// The table-driven tests reach different effect classes through function pointers of one type. The
// screen tests further down add the baked meshes and a camera, then judge an effect by the
// brightest pixel it leaves.
class EffectsFxTest : public WeaponTest {};

TEST_F(EffectsFxTest, ShockWaveHurtsByDepthInsideItAndSparesItsOwnersTeam) {
  auto shooter = Vehicle<myunit>(0, {0, 0, -200});
  auto mate = Vehicle<enemyunit>(0, {0, 0, 200});
  auto centre = Vehicle<enemyunit>(1, {0, 0, 0});
  auto inside = Vehicle<enemyunit>(1, {30, 0, 0});
  auto far = Vehicle<enemyunit>(1, {1000, 0, 0});
  auto wave = Spawn<shockwave>(shooter.get());
  wave->Location = {0, 0, 0};
  Frame();
  // The wave's reach is ten times the length of its scale vector, so it is read after the frame
  // that has grown it.
  float radius = 10 * wave->DrawScale.vsize();
  // If the wave had not yet passed 30, the expected damage below would be negative and mean
  // nothing.
  ASSERT_GT(radius, 30) << "the wave has reached the second vehicle";
  EXPECT_NEAR(100 - centre->Life, radius * kDt, 1e-3f) << "R per second at the centre";
  // Damage is depth times the time step. With a radius of 90, the vehicle 30 from the centre would
  // lose 60 * kDt life and be pushed at 30 * 60 * kDt, its offset from the centre times the same
  // k.
  float k = (radius - 30) * kDt;
  EXPECT_NEAR(100 - inside->Life, k, 1e-3f);
  EXPECT_NEAR(inside->Velocity.X, 30 * k, 1e-3f) << "pushed outward by depth";
  EXPECT_FLOAT_EQ(shooter->Life, 100);
  EXPECT_FLOAT_EQ(mate->Life, 100);
  EXPECT_FLOAT_EQ(far->Life, 100);
  // Over its whole life the wave grows to about 1386 and then goes.
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_EQ(Count<shockwave>(), 0);
  // It stands at 1000, inside the final reach of about 1386, though the first frame left it
  // unhurt.
  EXPECT_LT(far->Life, 100) << "reached at last";
  // This is the stronger check of sparing: by now the wave has swept past the shooter and its
  // teammate, both 200 from the centre.
  EXPECT_FLOAT_EQ(shooter->Life, 100);
  EXPECT_FLOAT_EQ(mate->Life, 100);
}

TEST_F(EffectsFxTest, ShockWaveWithoutAnOwnerGoesAndHurtsNobody) {
  auto v = Vehicle<enemyunit>(1, {0, 0, 0});
  Spawn<shockwave>(nullptr);
  Frame();
  // The wave gets a second frame in which to disappear before it is counted.
  Frame();
  EXPECT_EQ(Count<shockwave>(), 0);
  EXPECT_FLOAT_EQ(v->Life, 100);
}

// The class to test is held as a plain function pointer, so one table can list several effect
// classes.
struct FlameCase {
  const char* name;
  std::shared_ptr<effects> (*spawn)(Actor* owner);
  int frames;  // ticks it lives, the last one included
};

// Returning the base pointer gives each instantiation the same signature, which is what lets its
// address go into the case tables.
template <class T>
std::shared_ptr<effects> SpawnAs(Actor* owner) {
  return Spawn<T>(owner);
}

TEST_F(EffectsFxTest, FlameRidesWithItsVehicleForItsWholeLife) {
  const std::vector<FlameCase> cases = {
      {"exhaust", SpawnAs<fireeffect>, 13},
      {"fast exhaust", SpawnAs<fireeffect_B>, 13},
      {"boost flame", SpawnAs<fireeffect_C>, 13},
      {"boost start", SpawnAs<fireeffect_D>, 63},
  };
  for (const FlameCase& c : cases) {
    SCOPED_TRACE(c.name);
    KillAll<Actor>();
    Frame();
    auto car = Vehicle<myunit>(0, {100, 0, 50}, 1000);
    auto flame = c.spawn(car.get());
    int frames = 0;
    // The vehicle is moved by hand before each frame, so a flame that copied its place only at
    // spawn, or lagged a frame behind, would miss the position checked below.
    for (;;) {
      car->Location += Vector{10, 2, -5};
      car->Rotation.Yaw += 500;
      Frame();
      // The effect count is read before the position, since a flame that has gone no longer
      // follows. The limit of 100 stops a flame that never ends, and the count after the loop then
      // fails.
      if (Count<effects>() == 0 || frames > 100) break;
      frames++;
      Vector above = car->Location + Vector{0, 18, 0};
      EXPECT_EQ(flame->Location, above);
      EXPECT_FLOAT_EQ(flame->Rotation.Yaw, car->Rotation.Yaw);
    }
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(EffectsFxTest, BoostFlameGrowsWithTheVehiclesSpeed) {
  for (float speed : {0.0f, 1800.0f}) {
    auto car = Vehicle<myunit>(0, {0, 0, 0});
    car->Velocity = {0, 0, speed};
    auto flame = Spawn<fireeffect_C>(car.get());
    // No frame has run, so the end size is fixed at spawn from the speed the vehicle has then. At
    // 1800 it is 1800 / 2000 + 0.1 = 1, and at rest 0.1.
    EXPECT_FLOAT_EQ(flame->EndScale.X, speed / 2000 + 0.1f);
    EXPECT_EQ(flame->EndScale.X, flame->EndScale.Z);
  }
}

TEST_F(EffectsFxTest, MuzzleFlashStaysInFrontOfTheFiringVehicle) {
  auto car = Vehicle<myunit>(0, {0, 0, 0}, 16384);
  auto flash = Spawn<shoteffect>(car.get());
  for (int i = 0; i < 5; i++) {
    // The vehicle faces +X but is moved along +Z, so the flash must follow the heading and not the
    // direction of travel.
    car->Location += Vector{0, 0, 20};
    Frame();
    Vector ahead = car->Location + car->Rotation.toVect() * 64;
    EXPECT_NEAR((flash->Location - ahead).vsize(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(flash->Rotation.Yaw, car->Rotation.Yaw);
  }
}

// The baked meshes on a 64 x 48 screen, looking at the origin.
class EffectsOnScreenTest : public EffectsFxTest {
 protected:
  void SetUp() override {
    EffectsFxTest::SetUp();
    // The links are made in the current directory, and creating one that already exists throws, so
    // the base SetUp has to come first and leave a directory without them.
    for (const char* dir : {"mesh", "tex"}) std::filesystem::create_directory_symlink(BakedDir() / dir, dir);
    mother::CamPos = {0, 150, -300};
    mother::CamLook = {0, 0, 0};
  }
  // The brightest colour channel anywhere on screen.
  int Brightest() const {
    // A result of 0 means that the whole screen is black, so the tests also depend on nothing else
    // being drawn.
    int most = 0;
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 64; x++) {
        auto p = Pixel(x, y);
        most = std::max({most, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
      }
    return most;
  }
};

struct GlowCase {
  const char* name;
  std::shared_ptr<effects> (*spawn)(Actor* owner);
};

TEST_F(EffectsOnScreenTest, GrowingEffectsStartInvisibleAndThenGlow) {
  const std::vector<GlowCase> cases = {
      {"explosion", SpawnAs<class expl>},   {"trap wave", SpawnAs<wave>},
      {"light column", SpawnAs<LightTower>}, {"wall flash", SpawnAs<lighteffect>},
      {"wreck fire", SpawnAs<bombeffect>},  {"shock wave", SpawnAs<shockwave>},
  };
  auto holder = Vehicle<myunit>(0, {0, 0, 0});
  // The owner is hidden so that any light on the screen comes from the effect alone.
  holder->bHidden = true;
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto fx = c.spawn(holder.get());
    ASSERT_TRUE(fx->bHasMesh);
    Frame();
    EXPECT_EQ(Brightest(), 0) << "drawn at scale 0 first";
    // A third of the way through its life.
    while (fx->Age < fx->LifeSpan / 3) Frame();
    EXPECT_GT(Brightest(), 40);
    // Only the effects go; the hidden vehicle stays as owner for the next case.
    KillAll<effects>();
    Frame();
  }
}

TEST_F(EffectsOnScreenTest, BindersLightShowsOnlyOnceShown) {
  auto light = Spawn<TrapLight>(nullptr);
  ASSERT_TRUE(light->bHasMesh);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(Brightest(), 0);
  // Nothing but this flag changes between the black screen and the bright one, so the mesh was
  // loaded all along.
  light->bHidden = false;
  Frame();
  EXPECT_GT(Brightest(), 40);
  Frame();
  EXPECT_EQ(Count<TrapLight>(), 1) << "it lives until its trap removes it";
}

}  // namespace
