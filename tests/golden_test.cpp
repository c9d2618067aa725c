// Golden runs: whole games through the real headless runner with a fixed
// random seed, a stepped clock and a key script, each reduced to a hash of
// its full trace (and of the unlock markers it writes). Any change of the game's
// behaviour changes a hash and fails here; a deliberate change updates the
// hashes in tests/golden/*.txt in the same commit, with the reason.
//
//   WR_GOLDEN_UPDATE=1 build/tests/wobble-tests --gtest_filter='Golden*'
//
// rewrites the files with what the runs produce now (and still fails the
// runs whose hash changed, so the run says what moved); WR_GOLDEN_KEEP=DIR
// keeps a copy of each hashed file there, to compare runs line by line.
// Trace hashes and
// picture hashes live in separate files: a change to drawing alone moves
// only the pictures.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "tests/net_fixture.h"
#include "tests/runner_fixture.h"

namespace {

// 64-bit FNV-1a, as 16 hex digits.
std::string Hash(const std::string& bytes) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
  return text;
}

// The hash of a file; under WR_GOLDEN_KEEP=DIR a copy goes to DIR/NAME.
std::string FileHash(const std::string& path, const std::string& name) {
  std::string bytes;
  if (!files::ReadWhole(path, &bytes)) return "missing";
  if (const char* keep = std::getenv("WR_GOLDEN_KEEP")) {
    std::filesystem::create_directories(keep);
    std::string copy = name;
    for (char& c : copy)
      if (c == ':' || c == '/') c = '_';
    files::WriteWhole(std::string(keep) + "/" + copy, bytes);
  }
  return Hash(bytes);
}

// One file of pinned hashes: "NAME HASH" a line, '#' comments.
class HashFile {
 public:
  explicit HashFile(const std::string& name) : path_(std::string(WR_SOURCE_DIR) + "/tests/golden/" + name) {}

  // Compares a run's hash with the pinned one; under WR_GOLDEN_UPDATE=1 the
  // new hash is also written back.
  void Check(const std::string& key, const std::string& hash) {
    std::map<std::string, std::string> pinned = Load();
    auto it = pinned.find(key);
    if (Updating() && (it == pinned.end() || it->second != hash)) {
      pinned[key] = hash;
      Save(pinned);
      std::printf("golden: %s %s\n", key.c_str(), hash.c_str());
    }
    ASSERT_TRUE(it != pinned.end()) << key << " has no pinned hash in " << path_ << " (now " << hash << ")";
    EXPECT_EQ(it->second, hash) << key << ": the run no longer matches its pinned hash in " << path_;
  }

 private:
  static bool Updating() {
    const char* v = std::getenv("WR_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
  }
  std::map<std::string, std::string> Load() const {
    std::map<std::string, std::string> out;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string key, hash;
      if (fields >> key >> hash) out[key] = hash;
    }
    return out;
  }
  void Save(const std::map<std::string, std::string>& pinned) const {
    std::ofstream out(path_, std::ios::trunc);
    out << "# Pinned by tests/golden_test.cpp; WR_GOLDEN_UPDATE=1 rewrites them.\n";
    for (const auto& [key, hash] : pinned) out << key << " " << hash << "\n";
  }
  std::string path_;
};

HashFile& Traces() {
  static HashFile file("traces.txt");
  return file;
}
HashFile& Pictures() {
  static HashFile file("pictures.txt");
  return file;
}

void Add(std::vector<std::string>& to, int frame, const std::string& what, const std::string& key) {
  to.push_back(std::to_string(frame) + " " + what + " " + key);
}
void Tap(std::vector<std::string>& to, int frame, const std::string& key) {
  Add(to, frame, "down", key);
  Add(to, frame + 1, "up", key);
}

// A driving script: forward with the throttle on, turns one way and then
// the other, shots in bursts, traps now and then, a boost, a stretch in
// reverse. `twist` shifts the timings so each stage is driven differently.
std::vector<std::string> DrivingScript(int twist, int frames) {
  std::vector<std::string> k;
  Add(k, 70, "down", "up");
  for (int f = 90 + twist; f + 60 < frames; f += 120 + 7 * twist) {
    const char* steer = (f / 120) % 2 ? "left" : "right";
    Add(k, f, "down", steer);
    Add(k, f + 25 + twist, "up", steer);
    Add(k, f + 10, "down", "z");
    Add(k, f + 40, "up", "z");
    if ((f / 120) % 3 == 0) Tap(k, f + 50, "x");
  }
  Add(k, 300 + twist, "down", "c");
  Add(k, 330 + twist, "up", "c");
  Add(k, 500, "up", "up");
  Add(k, 505, "down", "down");
  Add(k, 560 + twist, "up", "down");
  Add(k, 565 + twist, "down", "up");
  return k;
}

class GoldenTest : public GameDirTest {
 protected:
  // The runner with these arguments; the run must end as asked.
  void RunOk(const std::string& args) {
    Run run = Runner(args);
    ASSERT_EQ(run.status, 0) << args << "\n" << run.err;
  }
  // Every arena without its computer drivers: each stage is won at once and
  // the chain runs through to the ending.
  void EmptyArenas() {
    for (const auto& entry : std::filesystem::directory_iterator("stage")) {
      std::string bytes;
      StageFile s;
      ASSERT_TRUE(files::ReadWhole(entry.path().string(), &bytes));
      ASSERT_TRUE(DecodeStage(bytes, &s)) << entry.path();
      s.EnemyNum = 0;
      Put(entry.path().string(), EncodeStage(s));
    }
  }
  // From the title into the selection, one turn of the turntable, start.
  static std::vector<std::string> TitleStart() {
    std::vector<std::string> k;
    Tap(k, 20, "z");
    Tap(k, 40, "left");
    Tap(k, 100, "z");
    return k;
  }
};

struct StageCase {
  const char* stage;
  int vehicle;
  int twist;
};
// Each arena once, each vehicle row once.
const StageCase kStages[] = {
    {"stage01.stg", 0, 0}, {"stage02.stg", 1, 3}, {"stage03.stg", 2, 5},
    {"stage04.stg", 3, 1}, {"stage05.stg", 4, 8},
};
constexpr int kStageFrames = 900;

TEST_F(GoldenTest, StageRunsKeepTheirTraces) {
  for (const StageCase& c : kStages) {
    SCOPED_TRACE(c.stage);
    Keys("k.keys", DrivingScript(c.twist, kStageFrames));
    RunOk(std::string("--stage ") + c.stage + " --vehicle " + std::to_string(c.vehicle) +
          " --seed 7 --size 160x120 --frames " + std::to_string(kStageFrames) + " --keys k.keys --trace t.jsonl");
    Traces().Check(std::string("stage:") + c.stage, FileHash("t.jsonl", std::string("stage:") + c.stage));
  }
}

// The title, the selection, five arenas won in turn, the ending and back to
// the title; the unlock markers the ending writes are pinned too.
TEST_F(GoldenTest, TitleToEndingKeepsItsTraceAndMarkers) {
  EmptyArenas();
  Keys("k.keys", TitleStart());
  RunOk("--seed 3 --size 160x120 --step-ms 50 --frames 900 --keys k.keys --trace t.jsonl");
  Traces().Check("chain:trace", FileHash("t.jsonl", "chain.jsonl"));
  Traces().Check("chain:wr.dat", FileHash("wr.dat", "wr.dat"));
  Traces().Check("chain:wr2.dat", FileHash("wr2.dat", "wr2.dat"));
}

// The title left alone for 30 s: a demonstration match, ended by a key.
TEST_F(GoldenTest, DemonstrationKeepsItsTrace) {
  std::vector<std::string> k;
  Tap(k, 900, "left");
  Keys("k.keys", k);
  RunOk("--seed 4 --size 160x120 --step-ms 50 --frames 1000 --keys k.keys --trace t.jsonl");
  Traces().Check("demo:trace", FileHash("t.jsonl", "demo.jsonl"));
}

TEST_F(GoldenTest, PicturesKeepTheirHashes) {
  struct Shot {
    const char* name;
    std::string args;
    int frame;
  };
  Keys("k.keys", DrivingScript(2, 400));
  const std::vector<Shot> shots = {
      {"title", "--seed 1 --frames 31", 30},
      {"stage01", "--stage stage01.stg --vehicle 4 --seed 7 --keys k.keys --frames 301", 300},
      {"stage03", "--stage stage03.stg --vehicle 1 --seed 7 --keys k.keys --frames 201", 200},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    std::filesystem::remove_all("ss");
    RunOk(s.args + " --size 160x120 --shot-at " + std::to_string(s.frame));
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator("ss")) taken.push_back(entry.path());
    ASSERT_EQ(taken.size(), 1u);
    Pictures().Check(s.name, FileHash(taken[0].string(), std::string(s.name) + ".bmp"));
  }
}

// The network match: two paced runners over TCP on 127.0.0.1 advance by the
// wall clock, so how many frames each waits for the other is not the same
// from run to run. What is pinned is what a match decides: each side's
// sequence of distinct states (mode, outcome, and the class, row and team
// of every vehicle), in order.
std::string MatchPhases(const std::vector<json::Value>& lines) {
  std::string phases, last;
  for (const json::Value& l : lines) {
    std::string p = "mode " + std::to_string(static_cast<int>(l["mode"].num)) + " outcome " +
                    std::to_string(static_cast<int>(l["outcome"].num)) + " units";
    for (const json::Value& u : l["units"].items)
      p += " " + u["class"].str + "/" + std::to_string(static_cast<int>(u["row"].num)) + "/" +
           std::to_string(static_cast<int>(u["team"].num));
    if (p != last) phases += p + "\n";
    last = p;
  }
  return phases;
}

TEST_F(GoldenTest, NetworkMatchKeepsWhatItDecides) {
  uint32_t hostPort = nettest::FreePort(), clientPort = nettest::FreePort();
  TwoSides(Ini(hostPort, clientPort), Ini(clientPort, hostPort));
  // Host: network, host; ready at 360; turn toward the other start, fire; retry.
  std::vector<std::string> host;
  Tap(host, 10, "down");
  Tap(host, 20, "z");
  Tap(host, 40, "z");
  Tap(host, 360, "z");
  for (int i = 0, f = 480; i < 8; i++, f += 45) {
    const char* drive = i % 2 == 0 ? "up" : "down";
    const char* steer = i % 2 == 0 ? "left" : "right";
    Add(host, f, "down", drive);
    Add(host, f, "down", steer);
    Add(host, f + 12, "up", drive);
    Add(host, f + 40, "up", steer);
  }
  Add(host, 850, "down", "z");
  Add(host, 1400, "up", "z");
  Tap(host, 1600, "z");
  Keys("host/k.keys", host);
  // Client: network, client, 127.0.0.1, call at 80; the last row; ready; retry.
  std::vector<std::string> client;
  Tap(client, 10, "down");
  Tap(client, 20, "z");
  Tap(client, 30, "right");
  Tap(client, 40, "z");
  int f = 50;
  for (const char* key : {"1", "2", "7", "right", "0", "right", "0", "right", "1"}) {
    Tap(client, f, key);
    f += 2;
  }
  Tap(client, 80, "z");
  Tap(client, 160, "left");
  Tap(client, 200, "z");
  Tap(client, 1550, "z");
  Keys("client/k.keys", client);

  std::string runner = std::string("SDL_AUDIODRIVER=dummy timeout -s KILL 150 ") + WR_HEADLESS_BIN +
                       " --pace --size 320x240 --frames 2000 --keys k.keys --trace t.jsonl";
  std::string both = "(cd host && " + runner + " --seed 5 >out 2>err) & sleep 0.3; (cd client && " + runner +
                     " --seed 6 >out 2>err); c=$?; wait $!; h=$?; test $h = 0 && test $c = 0";
  ASSERT_EQ(std::system(both.c_str()), 0);
  Traces().Check("network:host", Hash(MatchPhases(Trace("host/t.jsonl"))));
  Traces().Check("network:client", Hash(MatchPhases(Trace("client/t.jsonl"))));
}

}  // namespace
