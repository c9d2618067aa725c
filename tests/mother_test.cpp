// The world manager's frame: its order, clock, camera shake, the 2D pass,
// the one-second counter, mouse mapping and screenshots.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "core/hud.h"
#include "tests/world_fixture.h"

namespace {

// The running test's log, set by MotherTest::SetUp and cleared in TearDown. While it is null, Log
// drops the call, so actors called outside that span write nothing.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& what) {
  if (g_log) g_log->push_back(what);
}

// An actor that notes its calls, the dt it was handed and some GL state.
class Recorder : public Actor {
 public:
  std::string Name;
  // Starts at -1, which the steps tested here never hand over, so an actor that was not ticked
  // differs from one ticked with a dt of 0.
  float LastDt = -1;
  bool DepthTestOn = false;
  float Projection[16] = {};
  void Key_Control(const uint8_t*, float) override { Log(Name + ".keys"); }
  void Mouse_Control(uint8_t, float x, float y, float) override {
    MouseX = x;
    MouseY = y;
    Log(Name + ".mouse");
  }
  // Reads the GL state inside the tick, because it belongs to the pass being drawn and may have
  // changed once the frame is over.
  void Tick(float dt) override {
    Actor::Tick(dt);
    LastDt = dt;
    DepthTestOn = glIsEnabled(GL_DEPTH_TEST);
    glGetFloatv(GL_PROJECTION_MATRIX, Projection);
    Log(Name + ".tick");
  }
  float MouseX = 0, MouseY = 0;
};

class RecordingLevel : public Level {
 public:
  void Tick(float dt) override {
    Level::Tick(dt);
    Log("level");
  }
};

class RecordingHud : public hud {
 public:
  // Starts true so that the check for false passes only if the tick really ran and read the state.
  bool DepthTestOn = true;
  float ModelView[16] = {};
  void Begin() override { DP(); }  // no picture needed to be ticked
  void Tick(float dt) override {
    Actor::Tick(dt);
    DepthTestOn = glIsEnabled(GL_DEPTH_TEST);
    glGetFloatv(GL_MODELVIEW_MATRIX, ModelView);
    Log("hud.tick");
  }
};

void KeyHandler(const uint8_t*, float) { Log("keys"); }
void PostRender(float) { Log("post"); }

class MotherTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set after the base set-up and cleared before the base tear-down, so only calls made by the
    // test body reach the log.
    g_log = &log;
  }
  void TearDown() override {
    g_log = nullptr;
    WorldTest::TearDown();
  }
  std::vector<std::string> log;
};

TEST_F(MotherTest, StepRunsKeysLevelActorsHudThenOverlayInOrder) {
  Mother* m = Actor::M;
  auto h = Spawn<RecordingHud>(nullptr);  // listed first, still ticked after every 3D actor
  auto a = Spawn<Recorder>(nullptr);
  a->Name = "a";
  // Only a accepts input, which is why the expected order has no b.keys or b.mouse.
  a->bAcceptInput = true;
  auto b = Spawn<Recorder>(nullptr);
  b->Name = "b";
  auto level = Spawn<RecordingLevel>(nullptr);
  // The level is spawned last, yet it is expected once and ahead of a, because this makes it the
  // level actor.
  m->LevelActor = level;
  m->OnKeyControl = KeyHandler;
  m->OnPostRender = PostRender;
  Frame();
  // The shell's keys first: a key that holds the world holds the whole step.
  EXPECT_EQ(log, (std::vector<std::string>{"keys", "level", "a.keys", "a.mouse", "a.tick", "b.tick",
                                            "hud.tick", "post"}));
  EXPECT_NE(a->Projection[0], 1.0f) << "3D actors draw under the perspective";
  EXPECT_FALSE(h->DepthTestOn) << "the 2D pass runs without depth test";
  // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this asks for the identity.
  for (int i = 0; i < 16; i++) EXPECT_EQ(h->ModelView[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

TEST_F(MotherTest, ActorSpawnedDuringThePassWaitsForTheNextFrame) {
  class Spawner : public Actor {
   public:
    Recorder* Child = nullptr;  // the list owns it; a strong reference back would be a cycle
    void Tick(float dt) override {
      Actor::Tick(dt);
      if (!Child) {
        // Spawned in the first frame's pass, the child logs nothing until the second frame. The
        // Spawner itself never logs, so the log shows the child alone.
        Child = Spawn<Recorder>(this).get();
        Child->Name = "child";
      }
    }
  };
  auto s = Spawn<Spawner>(nullptr);
  Frame();
  EXPECT_TRUE(log.empty());
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"child.tick"});
}

// The world steps a fixed 16 ms: a frame runs as many steps as the clock
// has passed (at most six, the rest of a stall dropped), none before a
// whole step has gone by; the music's clock takes the real time.
TEST_F(MotherTest, FramesRunWholeFixedStepsUpToSix) {
  Mother* m = Actor::M;
  auto a = Spawn<Recorder>(nullptr);
  Frame();
  EXPECT_EQ(m->FrameSteps, 1);
  EXPECT_FLOAT_EQ(a->LastDt, 0.0f) << "the first frame is a step of no time";
  struct Case {
    uint32_t ms;
    int steps;
    float along;  // where the frame draws between the last two steps
  };
  // The clock runs on from case to case. Counting from 0, after 16 ms the next 8 bring it to 24:
  // one step takes the world to 32, and the frame draws halfway from 16 to 32. The next 8 reach 32
  // with no step. Later, 33 ms lead from 48 to 81: three steps reach 96, and 81 lies 1/16 = 0.0625
  // of the way from 80.
  const Case cases[] = {
      {16, 1, 1}, {8, 1, 0.5f}, {8, 0, 1}, {4, 1, 0.25f}, {12, 0, 1},
      {33, 3, 0.0625f}, {250, 6, 1} /* 96 ms stepped, the rest dropped */, {16, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    platform_->AdvanceClock(c.ms);
    double musicBefore = m->MusicTime;
    float gameBefore = m->GameTime;
    // Reset so that the check below proves a tick in this frame, not one left from an earlier
    // case.
    a->LastDt = -1;
    m->Tick();
    EXPECT_EQ(m->FrameSteps, c.steps);
    EXPECT_NEAR(m->DrawAlong, c.along, 1e-6);
    // Game time follows the steps, not the clock: the 250 ms case adds 6 * 0.016 = 0.096 s here
    // but 0.25 s to the music.
    EXPECT_NEAR(m->GameTime - gameBefore, 0.016f * c.steps, 1e-6);
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(a->LastDt, 0.016f);
    }
    EXPECT_NEAR(m->MusicTime - musicBefore, c.ms / 1000.0, 1e-9);
  }
  EXPECT_EQ(m->WorldUs % Mother::kStepUs, 0);

  m->TimeScale = 0.5f;
  platform_->AdvanceClock(16);
  m->Tick();
  EXPECT_FLOAT_EQ(a->LastDt, 0.008f) << "the time scale shortens the step";
}

TEST_F(MotherTest, CameraShakeDecaysByStepAndIsClamped) {
  Mother* m = Actor::M;
  Frame();
  m->CamShakeAmount = 0.5f;
  platform_->AdvanceClock(96);
  m->Tick();
  // 96 ms is six steps, each taking 0.032 off, so 0.308 is left.
  EXPECT_NEAR(m->CamShakeAmount, 0.5f - 6 * 0.032f, 1e-6);
  mother::CamShake(5);
  // CamShake adds to what is left, 0.308 + 5, and the sum stays unclamped until the next step.
  EXPECT_FLOAT_EQ(m->CamShakeAmount, 5.308f);
  platform_->AdvanceClock(16);
  m->Tick();
  // The decay comes before the clamp: 5.308 falls to 5.276 and is then cut to 1. The other way
  // round would leave 0.968.
  EXPECT_FLOAT_EQ(m->CamShakeAmount, 1.0f);
  // Ten frames of six steps could take off 60 * 0.032 = 1.92, more than the 1 left, so this also
  // shows that the shake stops at zero.
  for (int i = 0; i < 10; i++) {
    platform_->AdvanceClock(100);
    m->Tick();
  }
  EXPECT_FLOAT_EQ(m->CamShakeAmount, 0.0f);
}

TEST_F(MotherTest, ShakeMovesTheViewOnlyWhileItLasts) {
  Mother* m = Actor::M;
  mother::CamPos = {0, 0, 100};
  mother::CamLook = {0, 0, 0};
  // Runs one step with a temporary actor that copies the view matrix during the 3D pass. The
  // camera stays fixed, so two results differ only by the shake.
  auto modelView = [&] {
    std::vector<float> mv(16);
    class Probe : public Actor {
     public:
      std::vector<float>* Out = nullptr;
      void Tick(float dt) override {
        Actor::Tick(dt);
        glGetFloatv(GL_MODELVIEW_MATRIX, Out->data());
      }
    };
    auto p = Spawn<Probe>(nullptr);
    p->Out = &mv;
    platform_->AdvanceClock(16);
    m->Tick();
    // The probe holds a pointer to the local mv, so it must be gone before a later frame could
    // write through it.
    mother::Destroy(p.get());
    return mv;
  };
  std::vector<float> still = modelView();
  m->CamShakeAmount = 1;
  std::vector<float> shaken = modelView();
  EXPECT_NE(still, shaken);
  m->CamShakeAmount = 0;
  // Exact equality shows that the shake leaves no lasting offset in the camera.
  EXPECT_EQ(modelView(), still);
}

TEST_F(MotherTest, TimerMovesTheFrameCountIntoFpsAndResets) {
  Mother* m = Actor::M;
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(m->Fps.load(), 0) << "no second has passed yet";
  m->Timer1sec();
  EXPECT_EQ(m->Fps.load(), 5);
  EXPECT_EQ(m->FrameCount.load(), 0);
  for (int i = 0; i < 3; i++) Frame();
  m->Timer1sec();
  EXPECT_EQ(m->Fps.load(), 3) << "the count restarts from zero after each second";
}

TEST_F(MotherTest, OneSecondTimerRunsFromTheScreenSetUp) {
  Mother* m = Actor::M;
  for (int i = 0; i < 10; i++) Frame();
  // Timer1sec is not called here: advancing the clock by a second has to fire it. The second
  // advance has no frames in it, so Fps drops to 0.
  platform_->AdvanceClock(1000);
  EXPECT_EQ(m->Fps.load(), 10);
  platform_->AdvanceClock(1000);
  EXPECT_EQ(m->Fps.load(), 0);
}

class MouseTest : public MotherTest {
 protected:
  int ScreenWidth() const override { return 640; }
  int ScreenHeight() const override { return 480; }
};

TEST_F(MouseTest, MouseAtTheCentreIsZeroAndYPointsUp) {
  auto a = Spawn<Recorder>(nullptr);
  a->bAcceptInput = true;
  Frame();  // the headless pointer rests at the window centre
  EXPECT_FLOAT_EQ(a->MouseX, 0.0f);
  EXPECT_FLOAT_EQ(a->MouseY, 0.0f);
}

TEST_F(MouseTest, ScreenshotIsA24BitBmpOfTheFrame) {
  Mother* m = Actor::M;
  m->BackGround({1, 0, 0, 1});
  // The request must come before the frame, which writes the file and clears bTakeShot.
  m->SShot();
  Frame();
  std::string bytes;
  ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &bytes)) << "ss/ is made when missing";
  // 54 header bytes plus 480 rows of 640 * 3 = 1920 bytes, already a multiple of four and so
  // without padding.
  ASSERT_EQ(bytes.size(), 921654u);
  // Reads four bytes, lowest first: 36 10 0E 00 in hex gives 0x0E1036 = 921654. The cast to
  // uint8_t keeps a byte above 127 from being sign-extended.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) { return u32(at) & 0xFFFF; };
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 921654u);
  EXPECT_EQ(u32(6), 0u);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 640u);
  EXPECT_EQ(u32(22), 480u);
  EXPECT_EQ(u16(26), 1u);
  EXPECT_EQ(u16(28), 24u);
  EXPECT_EQ(u32(30), 0u);
  // The image size field may be 0 in an uncompressed bitmap.
  EXPECT_EQ(u32(34), 0u);
  EXPECT_EQ(u32(38), 640u);
  EXPECT_EQ(u32(42), 480u);
  EXPECT_EQ(u32(46), 0u);
  EXPECT_EQ(u32(50), 0u);
  // Pixels are blue, green, red: the red clear colour.
  EXPECT_EQ(static_cast<uint8_t>(bytes[54]), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[55]), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[56]), 255);
  EXPECT_FALSE(m->bTakeShot);

  m->SShot();
  Frame();
  EXPECT_TRUE(files::Exists("ss/shot0002.bmp"));
}

class OddWidthTest : public MotherTest {
 protected:
  int ScreenWidth() const override { return 3; }
  int ScreenHeight() const override { return 2; }
};

TEST_F(OddWidthTest, ScreenshotRowsArePaddedToFourBytes) {
  Actor::M->BackGround({0, 0, 1, 1});
  Actor::M->SShot();
  Frame();
  std::string bytes;
  ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &bytes));
  // Three pixels take 9 bytes, rounded up to 12, so two rows make 78 bytes in all; unpadded rows
  // would give 72.
  EXPECT_EQ(bytes.size(), 54u + 12u * 2u);
  // Second row starts after the nine pixel bytes and three bytes of padding.
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 12]), 255) << "blue first";
}

}  // namespace
