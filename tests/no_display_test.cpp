// The windowed game where there is no screen: no display named, one that
// does not answer, or a text-mode video driver asked for. It says so in one
// line with SDL's own words and exits 1, and nothing on the terminal is an
// escape code (SDL's text-mode fallback would draw on it).
#include <gtest/gtest.h>

#include <string>

#include "tests/runner_fixture.h"

namespace {

class NoDisplayTest : public GameDirTest {};

TEST_F(NoDisplayTest, TheGameSaysThereIsNoDisplayAndExits) {
  struct Case {
    const char* what;
    const char* env;  // for env(1)
    const char* err;
  };
  const Case cases[] = {
      {"no DISPLAY", "-u DISPLAY -u SDL_VIDEODRIVER",
       "wobble-racer: no display to open a window on (SDL: No available video device)\n"},
      {"a display nobody serves", "-u SDL_VIDEODRIVER DISPLAY=:4711",
       "wobble-racer: no display to open a window on (SDL: No available video device)\n"},
      {"a text-mode driver", "DISPLAY= SDL_VIDEODRIVER=caca",
       "wobble-racer: no display to open a window on (SDL: SDL_VIDEODRIVER=caca is a text-mode driver, which cannot "
       "show OpenGL)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string command = std::string("env ") + c.env + " SDL_AUDIODRIVER=dummy TERM=xterm timeout -s KILL 60 " +
                          WR_GAME_BIN + " 2>game.err";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out, err;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    int raw = pclose(pipe);
    files::ReadWhole("game.err", &err);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out, "");
    EXPECT_EQ((out + err).find('\x1b'), std::string::npos) << "no escape codes";
  }
}

}  // namespace
