// The game's command line: the CONFIG.ini operand still reaches the
// start-up, --help and --version win over it, and a wrong command line is a
// usage error naming what was wrong.
#include <gtest/gtest.h>

#include "shell/app/command_line.h"

namespace {

using command_line::Action;

struct Case {
  std::vector<std::string> args;
  Action action;
  std::vector<std::string> gameArgs;
  std::string error;  // a part of the message
};

TEST(CommandLine, ReadsOptionsAndTheConfigOperand) {
  const Case cases[] = {
      {{}, Action::Play, {}, ""},
      {{"my.ini"}, Action::Play, {"my.ini"}, ""},
      {{"--", "-odd.ini"}, Action::Play, {"-odd.ini"}, ""},
      {{"-"}, Action::Play, {"-"}, ""},
      {{"--help"}, Action::Help, {}, ""},
      {{"-h"}, Action::Help, {}, ""},
      {{"my.ini", "--help"}, Action::Help, {}, ""},
      {{"--version"}, Action::Version, {}, ""},
      {{"--version", "--help"}, Action::Version, {}, ""},
      {{"--", "--help"}, Action::Play, {"--help"}, ""},
      {{"--fullscreen"}, Action::UsageError, {}, "unknown option '--fullscreen'"},
      {{"-x", "--help"}, Action::UsageError, {}, "unknown option '-x'"},
      {{"a.ini", "b.ini"}, Action::UsageError, {}, "'b.ini'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    command_line::Parsed parsed = command_line::Parse(c.args);
    EXPECT_EQ(parsed.action, c.action) << shown;
    EXPECT_EQ(parsed.gameArgs, c.gameArgs) << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(parsed.error.empty()) << shown << ": " << parsed.error;
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << shown << ": " << parsed.error;
    }
  }
}

TEST(CommandLine, HelpAndVersionNameTheGame) {
  EXPECT_EQ(command_line::Version(), "wobble-racer 1.00\n");
  const std::string help = command_line::Help();
  EXPECT_EQ(help.rfind("Usage: wobble-racer ", 0), 0u) << help;
  // Fits a terminal.
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

}  // namespace
