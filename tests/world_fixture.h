// Test fixtures: a fresh world manager on the headless platform with a real
// off-screen GL context, run inside a temporary working directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/markers.h"
#include "platform/files.h"
#include "core/light.h"
#include "core/mother.h"
#include "core/notice.h"
#include "core/actor.h"
#include "platform/headless/headless_platform.h"
#include "render/subs.h"
#include "shell/test_.h"

// Runs the test in a fresh empty directory, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wobble-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  // Writes a file below the working directory, making its folders.
  static void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(files::WriteWhole(path, bytes)) << path;
  }
  std::filesystem::path dir_, old_;
};

// A world manager with the screen set up at width x height on OSMesa.
class WorldTest : public TempDirTest {
 protected:
  virtual int ScreenWidth() const { return 64; }
  virtual int ScreenHeight() const { return 48; }

  void SetUp() override {
    TempDirTest::SetUp();
    platform_ = std::make_unique<platform::HeadlessPlatform>(16);
    platform::Set(platform_.get());
    mother::Create();
    subs::SetGLScreen(ScreenWidth(), ScreenHeight(), 16, 0, false, test_::Timer);
    Actor::M->TimeScale = 1.0f;
  }
  void TearDown() override {
    markers::ClearPending();  // an unlock one test could not write is no other test's
    notice::Clear();
    mother::Release();
    light::Lights = 0;
    mother::CamPos = {};
    mother::CamLook = {};
    platform::Set(nullptr);
    platform_.reset();
    TempDirTest::TearDown();
  }
  // The pixel at (x, y) counted from the bottom-left, as R, G, B, A.
  std::array<uint8_t, 4> Pixel(int x, int y) const {
    const uint8_t* p = platform_->Pixels() + (static_cast<size_t>(y) * platform_->Width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Runs one frame as the main loop does.
  void Frame() {
    platform_->BeginFrame();
    Actor::M->Tick();
  }
  std::unique_ptr<platform::HeadlessPlatform> platform_;
};
