// Effects drawn in batches: the baked particle meshes, fading, scaled flat,
// facing the camera, half and wholly out of view, around a vehicle and an
// actor drawing on its own that must stay between the sparks drawn before
// and after them, give the same picture drawn together as drawn one at a
// time, in far fewer GL draws, and leave no GL state behind. And the
// heaviest scene of every stage, drawn the fast way (unlit, one-sided, the
// batches in one pass), looks as the lit drawing shows it.
#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "battle/myunit.h"
#include "bench/heavy_scene.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "render/mesh_batch.h"
#include "render/rMesh.h"
#include "render/v2Mesh.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace {

namespace fs = std::filesystem;

class MeshBatchTest : public WorldTest {
 protected:
  int ScreenWidth() const override { return 160; }
  int ScreenHeight() const override { return 120; }
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* folder : {"mesh", "tex", "Anim"}) fs::copy(BakedDir() / folder, folder, fs::copy_options::recursive);
    vector::Seed(7);
    Spawn<light>(nullptr)->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
    mother::CamPos = {0, 60, 300};
    mother::CamLook = {0, 20, 0};
  }

  // The whole frame's pixels.
  std::vector<uint8_t> Picture() const {
    const uint8_t* p = platform_->Pixels();
    return {p, p + static_cast<size_t>(ScreenWidth()) * ScreenHeight() * 4};
  }

  // Effects of every batched kind in front of the camera, with sparks on both
  // sides of a vehicle in the list, and one spark behind the camera.
  std::vector<std::shared_ptr<Actor>> Scene() {
    std::vector<std::shared_ptr<Actor>> batched;
    auto place = [&](std::shared_ptr<Actor> a, float spread) {
      a->Location = vector::VRand() * spread + Vector{0, 20, 0};
      batched.push_back(a);
      return a;
    };
    for (int i = 0; i < 40; i++) place(Spawn<Spark>(nullptr), 60)->Alpha = 0.2f + 0.02f * static_cast<float>(i);
    auto car = Spawn<myunit>(nullptr);
    car->Location = {0, 0, 0};
    car->Rotation.Yaw = 9000;
    for (int i = 0; i < 40; i++) place(Spawn<DirSpark>(nullptr), 60);
    for (int i = 0; i < 30; i++) place(Spawn<frag>(nullptr), 80);
    for (int i = 0; i < 6; i++) place(Spawn<fireeffect>(nullptr), 50)->DrawScale = {2, 3, 2};
    for (int i = 0; i < 20; i++) place(Spawn<EndingSpark>(nullptr), 100);
    // Squashed flat along one axis, and stretched unevenly.
    place(Spawn<EndingSpark>(nullptr), 10)->DrawScale = {0, 12, 12};
    place(Spawn<EndingSpark>(nullptr), 10)->DrawScale = {3, 20, 6};
    for (int i = 0; i < 4; i++) {
      auto glow = place(Spawn<PowerEffect>(nullptr), 40);
      glow->DrawScale = {4, 4, 4};
      glow->Rotation = vector::RotRand();
    }
    // Half in view at the screen's edges, and wholly behind the camera.
    for (float x : {-250.0f, -230.0f, 230.0f, 250.0f}) {
      auto edge = place(Spawn<EndingSpark>(nullptr), 1);
      edge->Location = {x, 20, 0};
      edge->Rotation = {0, 16384, 0};
    }
    place(Spawn<Spark>(nullptr), 1)->Location = mother::CamPos + Vector{0, 0, 200};
    for (const auto& a : batched) {
      a->LifeSpan = 1e9f;
      // At their full size, so that the close-up scene fills the view.
      a->LargestViewShare = 0;
    }
    return batched;
  }
};

TEST_F(MeshBatchTest, EffectsLookTheSameDrawnTogetherAsOneAtATime) {
  auto batched = Scene();
  // Under the arenas' fog, which is worked out from where GL puts each corner.
  Actor::M->bFog = true;
  Actor::M->FogStart = 200;
  Actor::M->FogEnd = 500;
  // Nothing moves or ages, so each frame shows the same world.
  Actor::M->TimeScale = 0;
  Frame();
  Frame();
  mesh_batch::ResetDraws();
  Frame();
  size_t together = mesh_batch::Draws();
  std::vector<uint8_t> batchedPicture = Picture();
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

  for (const auto& a : batched) a->bBatchDraw = false;
  mesh_batch::ResetDraws();
  Frame();
  EXPECT_EQ(mesh_batch::Draws(), 0u);
  std::vector<uint8_t> single = Picture();

  // Each run of one kind is a draw per part; one at a time it is a draw per
  // part and copy.
  EXPECT_GT(together, 0u);
  EXPECT_LT(together, 40u);

  int drawn = 0, differ = 0, worst = 0;
  for (size_t i = 0; i < single.size(); i += 4) {
    int d = 0;
    bool lit = false;
    for (size_t c = 0; c < 3; c++) {
      d = std::max(d, std::abs(int{single[i + c]} - int{batchedPicture[i + c]}));
      lit = lit || single[i + c] > 0;
    }
    drawn += lit;
    // A corner posed on the CPU can round a hair away from GL's, which may
    // move an edge pixel of a triangle; nothing more.
    if (d > 3) differ++;
    worst = std::max(worst, d);
  }
  ASSERT_GT(drawn, ScreenWidth() * ScreenHeight() / 16) << "the scene hardly shows";
  EXPECT_LE(differ, drawn / 200) << "worst difference " << worst;
}

// A shared screen: the top half under the scene's camera, the bottom half
// under one off to the side.
void Halves(int view, int* w, int* h) {
  int half = *h / 2;
  glViewport(0, view == 0 ? *h - half : 0, *w, half);
  *h = half;
  if (view == 1) mother::CamPos = {400, 60, 0};
}

// Posed once for both halves of a shared screen, the effects look as posed
// again for each half: those facing the camera face each half's own, and
// one behind the first camera that only the second sees still shows there.
TEST_F(MeshBatchTest, ASharedScreenLooksTheSamePosedOnce) {
  Scene();
  auto unseen = Spawn<EndingSpark>(nullptr);
  unseen->Location = {0, 20, 420};
  unseen->LifeSpan = 1e9f;
  unseen->LargestViewShare = 0;
  Actor::M->TimeScale = 0;
  Actor::M->Views = 2;
  Actor::M->OnView = Halves;
  auto frame = [&](bool once) {
    mesh_batch::SetPoseOnce(once);
    Frame();
    Frame();
    return Picture();
  };
  std::vector<uint8_t> again = frame(false), once = frame(true);
  unseen->bHidden = true;
  std::vector<uint8_t> without = frame(true);
  mesh_batch::SetPoseOnce(true);
  Actor::M->Views = 1;
  Actor::M->OnView = nullptr;
  int differ = 0, litTop = 0, litBottom = 0, unseenShows = 0;
  size_t half = again.size() / 2;
  for (size_t i = 0; i < again.size(); i += 4) {
    bool lit = again[i] + again[i + 1] + again[i + 2] > 0;
    (i < half ? litBottom : litTop) += lit;
    int d = 0, u = 0;
    for (size_t c = 0; c < 3; c++) {
      d = std::max(d, std::abs(int{again[i + c]} - int{once[i + c]}));
      u = std::max(u, std::abs(int{once[i + c]} - int{without[i + c]}));
    }
    differ += d > 3;
    unseenShows += u > 3;
  }
  ASSERT_GT(litTop, 200);
  ASSERT_GT(litBottom, 200);
  EXPECT_LE(differ, (litTop + litBottom) / 200) << litTop << " and " << litBottom << " pixels lit";
  EXPECT_GT(unseenShows, 5) << "the spark only the second camera sees is missing";
}

// An actor drawing with GL calls of its own: a black square over the middle
// of the view, in front of everything.
class Blackout : public Actor {
 public:
  void Tick(float dt) override {
    Actor::Tick(dt);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ZERO);
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-60, -40, 0);
    glVertex3f(60, -40, 0);
    glVertex3f(60, 80, 0);
    glVertex3f(-60, 80, 0);
    glEnd();
  }
};

// The square must cover the sparks drawn before it and be covered by those
// drawn after it: a batch running across it would draw them all on one side.
TEST_F(MeshBatchTest, AnActorDrawingOnItsOwnSplitsTheBatch) {
  Actor::M->TimeScale = 0;
  std::vector<std::shared_ptr<Actor>> sparks;
  for (int i = 0; i < 6; i++) {
    if (i == 3) Spawn<Blackout>(nullptr);
    auto s = Spawn<EndingSpark>(nullptr);
    s->Location = {static_cast<float>(i * 15 - 40), 20, 0};
    s->Rotation = {0, 16384, 0};
    s->LifeSpan = 1e9f;
    s->LargestViewShare = 0;
    sparks.push_back(s);
  }
  Frame();
  mesh_batch::ResetDraws();
  Frame();
  EXPECT_EQ(mesh_batch::Draws(), 2u * sparks[0]->LoadedMesh->Objects.size());
  std::vector<uint8_t> together = Picture();
  for (const auto& s : sparks) s->bBatchDraw = false;
  Frame();
  std::vector<uint8_t> single = Picture();
  int differ = 0, lit = 0;
  for (size_t i = 0; i < single.size(); i += 4) {
    lit += single[i] + single[i + 1] + single[i + 2] > 0;
    for (size_t c = 0; c < 3; c++) differ += std::abs(int{single[i + c]} - int{together[i + c]}) > 3;
  }
  ASSERT_GT(lit, 100);
  EXPECT_LE(differ, 3);
}

// A spark is drawn along its velocity without the angles in between: it
// looks as the same spark drawn turned by velocity.toRot(), for directions
// all round (straight up and down, along each axis, slanting, near -Z where
// the angles are at their worst). Straight along -Z toRot has no answer (it
// gives +Z); the spark is turned half a turn about Y.
TEST_F(MeshBatchTest, SparksAreDrawnAlongTheirFlight) {
  Actor::M->TimeScale = 0;
  auto spark = Spawn<EndingSpark>(nullptr);
  spark->Location = {0, 20, 0};
  spark->LifeSpan = 1e9f;
  spark->Physics = 0;
  spark->LargestViewShare = 0;
  spark->DrawScale = {10, 10, 16};
  const Vector directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                               {1, 1, 0}, {-1, 2, 3}, {3, -1, -2}, {0.01f, 0, -1}, {-2, -3, 0.5f}, {0, 1, -1}};
  for (const Vector& d : directions) {
    SCOPED_TRACE(::testing::Message() << d.X << " " << d.Y << " " << d.Z);
    spark->Velocity = d * 400;
    spark->bPointAlongFlight = true;
    Frame();
    Frame();
    std::vector<uint8_t> along = Picture();
    spark->bPointAlongFlight = false;
    bool back = d.X == 0 && d.Y == 0 && d.Z < 0;
    spark->Rotation = back ? Rotator{0, 32768, 0} : spark->Velocity.toRot();
    Frame();
    std::vector<uint8_t> turned = Picture();
    int lit = 0, differ = 0;
    for (size_t i = 0; i < along.size(); i += 4) {
      lit += turned[i] + turned[i + 1] + turned[i + 2] > 0;
      for (size_t c = 0; c < 3; c++) differ += std::abs(int{along[i + c]} - int{turned[i + c]}) > 3;
    }
    // Seen end on along +Z it is a dot.
    ASSERT_GT(lit, std::fabs(d.Z) > 0.99f ? 0 : 20);
    // A corner may round a hair away and move an edge pixel.
    EXPECT_LE(differ, 3 + lit / 100);
  }
}

// An effect with a largest share of the view is drawn at most that tall
// however close it flies; far off it is drawn as posed.
TEST_F(MeshBatchTest, ACappedEffectNeverFillsTheView) {
  Actor::M->TimeScale = 0;
  // An explosion facing the camera, rays about 85 units out.
  auto blast = Spawn<Actor>(nullptr);
  blast->Mesh("exp.msh");
  blast->RenderStyle = Actor::kStyleAdditive;
  blast->bBatchDraw = true;
  blast->bFaceCamera = true;
  blast->DrawScale = {5, 5, 5};
  // The rows a frame lights.
  auto litRows = [&] {
    Frame();
    Frame();
    std::vector<uint8_t> p = Picture();
    int rows = 0;
    for (int y = 0; y < ScreenHeight(); y++) {
      bool lit = false;
      for (int x = 0; x < ScreenWidth() && !lit; x++) {
        const uint8_t* c = &p[(static_cast<size_t>(y) * ScreenWidth() + x) * 4];
        lit = c[0] + c[1] + c[2] > 0;
      }
      rows += lit;
    }
    return rows;
  };
  struct Case {
    float depth;  // from the camera along its view
    bool capped;
  };
  const Vector eye = mother::CamPos, look = (mother::CamLook - mother::CamPos).unit();
  for (const Case& c : {Case{120, true}, Case{600, true}, Case{3000, false}}) {
    SCOPED_TRACE(c.depth);
    blast->Location = eye + look * c.depth;
    blast->LargestViewShare = 0;
    int full = litRows();
    blast->LargestViewShare = 0.04f;
    int drawn = litRows();
    ASSERT_GT(drawn, 0) << "full size: " << full << " rows";
    if (c.capped) {
      EXPECT_LT(drawn, full);
      // The reach runs both ways from the middle: at most twice the share
      // of the view, and a row of rounding.
      EXPECT_LE(drawn, static_cast<int>(2 * 0.04f * ScreenHeight()) + 2);
    } else {
      EXPECT_EQ(drawn, full);
    }
  }
}

// A box of closed triangles, each running counter-clockwise seen from
// outside, around (0, 0, 0); `edit` may then change the list of corners.
std::vector<float> Box(float h) {
  std::vector<float> out;
  for (int axis = 0; axis < 3; axis++)
    for (float side : {-h, h}) {
      // The face's four corners in turn round its middle.
      Vector c[4];
      const float u[4] = {-h, h, h, -h}, v[4] = {-h, -h, h, h};
      for (int k = 0; k < 4; k++) {
        float p[3];
        p[axis] = side;
        p[(axis + 1) % 3] = u[k];
        p[(axis + 2) % 3] = v[k];
        c[k] = {p[0], p[1], p[2]};
      }
      for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        Vector a = c[tri[0]], b = c[tri[1]], d = c[tri[2]];
        Vector n = vector::Cross(b - a, d - a);
        // Outward: the normal points the way of the face's side.
        float along = axis == 0 ? n.X : axis == 1 ? n.Y : n.Z;
        if ((along > 0) != (side > 0)) std::swap(b, d);
        for (const Vector& q : {a, b, d}) out.insert(out.end(), {q.X, q.Y, q.Z});
      }
    }
  return out;
}

class ClosedPartsTest : public MeshBatchTest {
 protected:
  // Loads a one-part mesh of the corners, in a glowing material.
  rMesh* Load(const std::string& name, const std::vector<float>& corners) {
    NamedMaterial m{"glow", {}};
    m.M.Diffuse[0] = m.M.Diffuse[3] = 1;
    m.M.Emission[0] = 0.9f, m.M.Emission[1] = 0.8f, m.M.Emission[2] = 0.7f;
    NamedObject o;
    o.Name = "box";
    o.O.MaterialName = "glow";
    o.O.Vertices = corners;
    o.O.TexCoords.assign(corners.size() / 3 * 2, 0);
    Put("mesh/" + name, EncodeMeshFile({m}, {o}));
    return mother::rLoadMesh(name);
  }
};

TEST_F(ClosedPartsTest, ClosedPartsAreFoundWithTheWindingThatFacesOut) {
  std::vector<float> box = Box(10);
  auto reversed = box;
  for (size_t i = 0; i < reversed.size(); i += 9)
    for (int k = 0; k < 3; k++) std::swap(reversed[i + 3 + k], reversed[i + 6 + k]);
  auto open = std::vector<float>(box.begin(), box.end() - 9);
  auto doubled = box;
  doubled.insert(doubled.end(), box.begin(), box.begin() + 9);
  auto sheet = std::vector<float>(box.begin(), box.begin() + 18);
  struct Case {
    const char* name;
    std::vector<float> corners;
    bool closed, clockwiseOut;
  } cases[] = {
      {"box.msh", box, true, false},      {"inside_out.msh", reversed, true, true},
      {"open.msh", open, false, false},  {"doubled.msh", doubled, false, false},
      {"sheet.msh", sheet, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rMesh* mesh = Load(c.name, c.corners);
    ASSERT_NE(mesh, nullptr);
    const rMeshObj& part = mesh->Objects.at("box");
    EXPECT_EQ(part.Closed, c.closed);
    if (c.closed) {
      EXPECT_EQ(part.ClockwiseOut, c.clockwiseOut);
    }
    // Every corner drawn is one of the unique corners, each met once.
    ASSERT_EQ(part.Indices.size(), c.corners.size() / 3);
    for (size_t i = 0; i < part.Indices.size(); i++) ASSERT_EQ(part.UniqueCorners.at(part.Indices[i]), part.Vertices[i]);
    for (size_t a = 0; a < part.UniqueCorners.size(); a++)
      for (size_t b = a + 1; b < part.UniqueCorners.size(); b++) ASSERT_FALSE(part.UniqueCorners[a] == part.UniqueCorners[b]);
  }
  EXPECT_EQ(mother::rLoadMesh("box.msh")->Objects.at("box").UniqueCorners.size(), 8u);
}

// Drawn one-sided, a closed box turned, mirrored and squashed, alone and
// batched, shows what the lit two-sided drawing shows. Fog close in makes
// its far faces darker than its near ones, so a wrong winding (the far
// faces drawn in place of the near ones) shows.
TEST_F(ClosedPartsTest, OneSidedBoxesLookAsTwoSidedOnes) {
  Load("box.msh", Box(10));
  Actor::M->TimeScale = 0;
  Actor::M->bFog = true;
  Actor::M->FogStart = 150;
  Actor::M->FogEnd = 420;
  const Vector scales[] = {{2, 2, 2}, {-2, 2, 2}, {2, -1.5f, -2}, {-2, -2, -2}, {0, 2, 2}};
  float x = -200;
  for (bool batched : {false, true})
    for (const Vector& scale : scales) {
      auto box = Spawn<Actor>(nullptr);
      box->Mesh("box.msh");
      box->bBatchDraw = batched;
      box->DrawScale = scale;
      box->Location = {x += 40, 20, 0};
      box->Rotation = {3000, 5000 + x * 20, 1000};
    }
  SetMeshDrawing(MeshDrawing::Reference);
  Frame();
  std::vector<uint8_t> lit = Picture();
  SetMeshDrawing(MeshDrawing::Fast);
  Frame();
  std::vector<uint8_t> fast = Picture();
  int shown = 0, differ = 0;
  for (size_t i = 0; i < lit.size(); i += 4) {
    shown += lit[i] > 0;
    for (size_t c = 0; c < 3; c++) differ += std::abs(int{lit[i + c]} - int{fast[i + c]}) > 8;
  }
  ASSERT_GT(shown, 600) << "the boxes hardly show";
  EXPECT_LE(differ, shown / 200);
}

// The frame a match's heaviest moment shows on a stage at 640 x 480: the
// large shot has just exploded and the wreck is falling, drawn one way.
struct HeavyFrame {
  std::vector<uint8_t> Pixels;
  size_t BatchDraws = 0;
};

HeavyFrame DrawHeavyFrame(int64_t stageNo, MeshDrawing way) {
  SetMeshDrawing(way);
  heavy_scene::Arena arena(BakedDir());
  // Drawing changes nothing in the world, so the lead-in runs without it.
  Actor::M->bDrawWorld = false;
  heavy_scene::HeavyScene(arena, stageNo, 2 * heavy_scene::Director::kCycle + 6);
  Actor::M->bDrawWorld = true;
  arena.Frame();
  mesh_batch::ResetDraws();
  arena.Frame();
  HeavyFrame frame;
  frame.BatchDraws = mesh_batch::Draws();
  const uint8_t* p = arena.Platform().Pixels();
  frame.Pixels.assign(p, p + size_t{640} * 480 * 4);
  SetMeshDrawing(MeshDrawing::Fast);
  return frame;
}

TEST(MeshDrawingTest, HeaviestSceneOfEveryStageLooksAsTheLitDrawingShowsIt) {
  for (int64_t stageNo = 1; stageNo <= 4; stageNo++) {
    SCOPED_TRACE("stage " + std::to_string(stageNo));
    HeavyFrame lit = DrawHeavyFrame(stageNo, MeshDrawing::Reference);
    HeavyFrame fast = DrawHeavyFrame(stageNo, MeshDrawing::Fast);
    size_t pixels = lit.Pixels.size() / 4, differ = 0, shown = 0;
    int worst = 0;
    for (size_t i = 0; i < lit.Pixels.size(); i += 4) {
      int d = 0;
      for (size_t c = 0; c < 3; c++) d = std::max(d, std::abs(int{lit.Pixels[i + c]} - int{fast.Pixels[i + c]}));
      differ += d > 8;
      shown += lit.Pixels[i] + lit.Pixels[i + 1] + lit.Pixels[i + 2] > 0;
      worst = std::max(worst, d);
    }
    std::printf("stage %lld: %zu of %zu pixels (%.3f %%) differ by more than 8 levels, worst %d; batch draws %zu lit, %zu fast\n",
                static_cast<long long>(stageNo), differ, pixels, 100.0 * static_cast<double>(differ) / static_cast<double>(pixels),
                worst, lit.BatchDraws, fast.BatchDraws);
    ASSERT_GT(shown, pixels / 2) << "the arena hardly shows";
    EXPECT_LE(differ * 1000, pixels) << "more than 0.1 % of the pixels differ by more than 8 levels";
    // The batches of a run are one pass: far fewer draws than run by run.
    EXPECT_LE(fast.BatchDraws, 60u);
    EXPECT_GT(lit.BatchDraws, 2 * fast.BatchDraws) << "the scene is not the heavy one";
  }
}

}  // namespace
