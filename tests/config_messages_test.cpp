// What a player sees when WR.ini is broken: the real runner started on a
// hostile file stops with one "Error:" line that names the file, the line
// and the key, shows the value cut short with its control bytes written out,
// and never opens a window first; a byte-order mark is no error at all.
#include <gtest/gtest.h>

#include <string>

#include "tests/runner_fixture.h"

namespace {

class ConfigMessagesTest : public GameDirTest {
 protected:
  static std::string Global(const std::string& width, const std::string& height, const std::string& rest = "") {
    return "[Global]\nWidth=" + width + "\nHeight=" + height +
           "\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n" + rest;
  }
  // The first line of the run's output that starts with "Error:", or "".
  static std::string ErrorLine(const Run& run) {
    size_t at = run.out.find("Error:");
    return at == std::string::npos ? "" : run.out.substr(at, run.out.find('\n', at) - at);
  }
};

TEST_F(ConfigMessagesTest, HostileFilesStopWithTheFileLineAndKeyNamed) {
  const std::string huge(500000, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;  // the whole Error: line; empty: the game starts
  };
  const Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + Global("640", "480"), ""},
      {"a NUL after the value", Global(std::string("640\0", 4), "480"),
       "Error: WR.ini line 2: Width is not a whole number: \"640\\0\""},
      {"width 0", Global("0", "480"), "Error: WR.ini line 2: Width must be from 320 to 7680 pixels, not 0"},
      {"a negative height", Global("640", "-480"),
       "Error: WR.ini line 3: Height must be from 240 to 4320 pixels, not -480"},
      {"100000 x 100000", Global("100000", "100000"),
       "Error: WR.ini line 2: Width must be from 320 to 7680 pixels, not 100000"},
      {"a height past 8K", Global("7680", "4321"),
       "Error: WR.ini line 3: Height must be from 240 to 4320 pixels, not 4321"},
      {"a 500 KB value", Global(huge, "480"),
       "Error: WR.ini line 2: Width is not a whole number: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" (500000 "
       "bytes)"},
      {"escape codes", Global("\x1b[2J", "480"), "Error: WR.ini line 2: Width is not a whole number: \"\\x1b[2J\""},
      {"blanks around the equals sign", "[Global]\nWidth = 640\n", "Error: WR.ini: missing key Width in section Global (line 1)"},
      {"no section Global", "[global]\nWidth=640\n", "Error: WR.ini: missing section Global"},
      {"port 0", "[Global]\nWidth=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=0\nSendPort=1\n",
       "Error: WR.ini line 6: ReceivePort is not a port from 1 to 65535: 0"},
      {"larger than the game reads", Global("640", "480", "; " + std::string(1100000, 'x') + "\n"),
       "Error: cannot read WR.ini: larger than the 1 MB a configuration file may have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("WR.ini", c.bytes);
    Run run = Runner("--frames 2");
    EXPECT_EQ(ErrorLine(run), c.error) << run.out << run.err;
    EXPECT_EQ(run.status, *c.error ? 1 : 0);
    EXPECT_LT(run.out.size() + run.err.size(), 1000u) << "no value is echoed whole";
  }
}

TEST_F(ConfigMessagesTest, ALongBadOptionIsCutAndTheGameStarts) {
  Put("WR.ini", Global("640", "480", "[Options]\nDifficulty=" + std::string(500000, 'z') + "\n"));
  Run run = Runner("--frames 2");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("WR.ini line 9: Options Difficulty=\"zzzz"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(500000 bytes) is not a value it takes; using Normal"), std::string::npos) << run.err;
  EXPECT_LT(run.err.size(), 1000u);
}

// The windowed game reads the file before it looks for a screen: with no
// display at all a bad width is still the error it reports.
TEST_F(ConfigMessagesTest, TheWindowedGameReportsTheFileBeforeTheDisplay) {
  Put("WR.ini", Global("0", "480"));
  std::string command = std::string("env -u DISPLAY SDL_AUDIODRIVER=dummy timeout -s KILL 60 ") + WR_GAME_BIN +
                        " 2>game.err";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  int raw = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(out, "Error: WR.ini line 2: Width must be from 320 to 7680 pixels, not 0\n");
}

}  // namespace
