// The game shell: the entry and its main loop, the key handler and menus,
// the screen overlay and the camera, with the globals they share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/vector.h"
#include "platform/platform.h"

class Tcp;
class stage;

namespace test_ {

extern std::unique_ptr<Tcp> udp;
extern platform::Screen* Screen;
extern std::shared_ptr<stage> myStage;
extern uint8_t bef[platform::kKeyCount];
extern Vector V;
extern const std::string AviPrms[5];
// The stage single play starts on ("stage01.stg"; the headless runner may choose another).
extern std::string FirstStage;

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
void KeyControl(const uint8_t* keys, float dt);
bool Pushed(const uint8_t* keys, const uint8_t* previous, int key);
void PostRender(float dt);
void CamFunc();

// The flow between modes.
void SelectStart();
void GameStart();
void EndStage();
// After a lost stage of single play: the same stage again, the vehicle
// starting with what it carried into it.
void RetryStage();
void Reset();

}  // namespace test_
