// The difficulty levels end to end through the headless runner: Normal's
// computer driver plays exactly as it always has (a stage01 trace with a
// fixed random seed and key script hashes to the value it had before Easy
// and Hard existed), and the runner's autopilots and --difficulty reach the
// match.
#include <cstdint>
#include <string>

#include "core/files.h"
#include "tests/runner_fixture.h"

namespace {

class DifficultyRunnerTest : public GameDirTest {};

// FNV-1a, 64 bits, over a file's bytes.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Drives about stage01 while firing, turning both ways, with a trap and a
// boost; the computer driver kills the player at about 12 s.
const std::vector<std::string> kPinKeys = {
    "10 down 273", "10 down 122", "120 down 276", "170 up 276", "300 down 275", "330 up 275",
    "400 down 120", "404 up 120", "500 down 99", "504 up 99", "620 up 273", "620 down 274",
    "700 up 274", "700 down 273", "800 down 276", "900 up 276"};
constexpr uint64_t kNormalTraceHash = 0x8fab62c63f9440f3ull;

TEST_F(DifficultyRunnerTest, NormalPlaysStage01ExactlyAsBefore) {
  Keys("pin.keys", kPinKeys);
  for (const char* extra : {"", "--difficulty normal"}) {
    SCOPED_TRACE(extra);
    Run run = Runner(std::string("--stage stage01.stg --seed 7 --keys pin.keys --frames 900 --trace pin.jsonl ") +
                     extra);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string trace;
    ASSERT_TRUE(files::ReadWhole("pin.jsonl", &trace));
    // The player is shot down during these frames: the driver really fought.
    auto lines = Trace("pin.jsonl");
    ASSERT_EQ(lines.size(), 900u);
    EXPECT_EQ(lines.back()["outcome"].num, 2);
    EXPECT_EQ(Fnv1a(trace), kNormalTraceHash) << std::hex << Fnv1a(trace);
  }
}

}  // namespace
