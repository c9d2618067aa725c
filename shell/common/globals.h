// What every room of the game shell shares: the window's screen, the stage
// actor, the network channel, the keys of the last frame, the camera's
// heading, the stage single play starts on, and the test for a key that
// went down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// The key is down in keys and was not in previous.
bool Pushed(const uint8_t* keys, const uint8_t* previous, int key);
// The key went down since the key handler's last frame (bef).
bool Pressed(const uint8_t* keys, int key);

}  // namespace test_
