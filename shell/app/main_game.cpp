// wobble-racer: the game in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "core/mother.h"
#include "math/vector.h"
#include "net/discovery.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/app/command_line.h"
#include "shell/netgame/lan.h"
#include "shell/test_.h"

namespace {

// Prints an answer to --help or --version; a write that fails (a closed or
// full standard output) is an error, not a silent success.
int Answer(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("wobble-racer: standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The command line first: --help, --version and a usage error end the
  // program before SDL starts or any file is read or made.
  command_line::Parsed command = command_line::Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case command_line::Action::Help:
      return Answer(command_line::Help());
    case command_line::Action::Version:
      return Answer(command_line::Version());
    case command_line::Action::UsageError:
      std::fprintf(stderr, "wobble-racer: %s\nTry 'wobble-racer --help' for more information.\n",
                   command.error.c_str());
      return command_line::kUsageStatus;
    case command_line::Action::Play:
      break;
  }
  platform::SdlPlatform sdl;
  platform::Set(&sdl);
  vector::SeedFromClock();
  mother::Create();
  // A player's game looks for hosts on the LAN (tests and the headless
  // runner keep to loopback).
  lan::SetDefaults(net::kBroadcast, false);
  int status = test_::Main(command.gameArgs);
  mother::Release();
  return status;
}
