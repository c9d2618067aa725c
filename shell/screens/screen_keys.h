// What the keys do on the title, the network menu, the selection screen,
// in a match and on the ending (the key handler's own screens); the screen
// table calls them.
#pragma once

#include <cstdint>

namespace test_ {

void TitleKeys(const uint8_t* keys);
void NetKeys(const uint8_t* keys);
void SelectKeys(const uint8_t* keys, float dt);
void PlayKeys(const uint8_t* keys);
void EndKeys(const uint8_t* keys);

}  // namespace test_
