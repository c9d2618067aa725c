// Runs the real headless runner in a fresh working directory that sees the
// baked game data: the data folders are linked, the stages and the
// configuration template are copied, so a test may add or replace stage
// files and the run may write markers, screenshots and traces.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "platform/files.h"
#include "tests/bake_fixture.h"
#include "tests/json_lite.h"
#include "tests/world_fixture.h"

// 64-bit FNV-1a over bytes: how traces and pictures are pinned.
inline uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Key-script lines tapping each key in turn from frame `first`: down for
// one frame, then two frames apart.
inline std::vector<std::string> KeyTaps(const std::vector<std::string>& keys, int first = 5) {
  std::vector<std::string> lines;
  for (const std::string& k : keys) {
    lines.push_back(std::to_string(first) + " down " + k);
    lines.push_back(std::to_string(first + 1) + " up " + k);
    first += 3;
  }
  return lines;
}

class GameDirTest : public TempDirTest {
 protected:
  struct Run {
    int status = -1;
    std::string out, err;
  };

  void SetUp() override {
    TempDirTest::SetUp();
    namespace fs = std::filesystem;
    for (const char* folder : {"Anim", "font", "hud", "mesh", "sound", "tex"})
      fs::create_directory_symlink(BakedDir() / folder, folder);
    fs::copy(BakedDir() / "stage", "stage", fs::copy_options::recursive);
    fs::copy_file(BakedDir() / "default.ini", "default.ini");
  }

  // The runner with these arguments; a run is killed after a minute.
  static Run Runner(const std::string& args) { return ShellRunner("", args); }

  // The runner after these shell commands (limits, traps), in one shell.
  static Run ShellRunner(const std::string& before, const std::string& args) {
    Run run;
    std::string command = before + "SDL_AUDIODRIVER=dummy timeout -s KILL 60 " + WR_HEADLESS_BIN + " " + args +
                          " 2>runner.err";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadWhole("runner.err", &run.err);
    return run;
  }

  // The trace's lines, parsed; a line that is not JSON fails the test.
  static std::vector<json::Value> Trace(const std::string& file) {
    std::vector<json::Value> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      json::Value v = json::Parse(line);
      EXPECT_TRUE(v.Ok()) << "line " << lines.size() << " is not JSON: " << line;
      lines.push_back(v);
    }
    return lines;
  }

  // The summary line the runner prints last.
  static json::Value Summary(const Run& run) {
    std::string last;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) last = line;
    return json::Parse(last);
  }

  // A configuration whose network host listens on `receive` and whose
  // client calls `send`.
  static std::string Ini(uint32_t receive, uint32_t send) {
    return "[Global]\nWidth=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=" + std::to_string(receive) +
           "\nSendPort=" + std::to_string(send) + "\n";
  }

  // Two runners' directories, host/ and client/, each seeing the data
  // folders and holding its own configuration.
  static void TwoSides(const std::string& hostIni, const std::string& clientIni) {
    namespace fs = std::filesystem;
    for (const char* side : {"host", "client"}) {
      fs::create_directory(side);
      for (const char* folder : {"Anim", "font", "hud", "mesh", "sound", "tex", "stage"})
        fs::create_directory_symlink(fs::absolute(folder), fs::path(side) / folder);
    }
    Put("host/WR.ini", hostIni);
    Put("client/WR.ini", clientIni);
  }

  // A key script file from its lines.
  // Every frame's overlay texts (a --texts file).
  static std::vector<std::vector<std::string>> Texts(const std::string& file) {
    std::vector<std::vector<std::string>> frames;
    for (const json::Value& line : Trace(file)) {
      std::vector<std::string> texts;
      for (const json::Value& t : line["texts"].items) texts.push_back(t.str);
      frames.push_back(texts);
    }
    return frames;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
  }
  // stage/NAME: stage01 with no computer drivers, leading to the ending, so
  // it is won at once. False when stage01 cannot be read.
  static bool PutSoloStage(const std::string& name = "solo.stg") {
    std::string bytes;
    StageFile stage;
    if (!files::ReadWhole("stage/stage01.stg", &bytes) || !DecodeStage(bytes, &stage)) return false;
    stage.EnemyNum = 0;
    stage.NextStage = "FIN";
    Put("stage/" + name, EncodeStage(stage));
    return true;
  }
  static void Keys(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    Put(file, text);
  }
};
