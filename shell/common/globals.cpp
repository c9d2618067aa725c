// The shell's shared state.
#include "shell/common/globals.h"

#include "net/Udp.h"
#include "stage/stage.h"

namespace test_ {

std::unique_ptr<Tcp> udp;
platform::Screen* Screen = nullptr;
std::shared_ptr<stage> myStage;
uint8_t bef[platform::kKeyCount] = {};
// FollowPlayer keeps 95% of this and blends in 5% of the vehicle's direction per call.
Vector V{0, 1, 0};
// Selection labels its meters by index, so the order must match its fields array.
const std::string AviPrms[5] = {"Acceleration", "Weight", "Braking", "Handling", "Strength"};
std::string FirstStage = "stage01.stg";

bool Pushed(const uint8_t* keys, const uint8_t* previous, int key) {
  return keys[key] != 0 && previous[key] == 0;
}

// Stays true for a held key until bef records it as down.
bool Pressed(const uint8_t* keys, int key) { return Pushed(keys, bef, key); }

}  // namespace test_
