// The game shell as the programs and the tests know it: the shared state
// (common/globals.h), the flow between modes (screens/flow.h), the key
// handler, the post-render and the camera (screens/screens.h), and the
// entry with its event loop, declared here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/common/globals.h"
#include "shell/screens/flow.h"
#include "shell/screens/screens.h"

namespace test_ {

// The configuration file the arguments choose: the first argument when its
// lower-case form contains ".ini" and such a file exists, otherwise "WR.ini".
std::string ConfigFileName(const std::vector<std::string>& args);
// Start-up: configuration, screen, first actors, caption, handlers, title mode.
void StartUp(const std::vector<std::string>& args);
// Why the event loop ended.
enum class LoopEnd { Quit, Frames, Error };
// The event loop; returns when the window closes, the game quits or the
// platform's frame budget is used up.
LoopEnd Loop();
// The whole program after the world manager exists: start-up, loop, shutdown.
// Reports an error that reaches the top as "Error: ..." on standard output.
// Returns the exit status (1, also on a normal quit).
// afterStartUp, when given, runs between the start-up and the loop.
int Main(const std::vector<std::string>& args, LoopEnd* why = nullptr,
         const std::function<void()>& afterStartUp = nullptr);

uint32_t Timer(uint32_t interval, void* param);

}  // namespace test_
