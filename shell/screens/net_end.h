// The end of a network match: half a second after the outcome banner has
// had its three seconds, Z asks for another match and X finishes; the
// answer goes to the other side, whose answer shows. Both asking for another
// go back to the selection screen over the same connection; a finish on
// either side goes back to the title.
#pragma once

#include <cstdint>

namespace net_end {

// The choice is open (it takes the keys).
bool Showing();
void Keys(const uint8_t* keys);
// The panel with both answers, once the banner has had its three seconds.
void Draw();
// The hint line while the choice is open.
const char* Hint();

}  // namespace net_end
