// The unlock markers. (Being built.)
#include "battle/markers.h"
#include "shell/world.h"

namespace markers {
unsigned Check() { return 3; }
void Unlock(bool) {}
bool Write(const std::string&, const float*) { return false; }
}  // namespace markers

namespace world {
const float cData[8] = {0, 0, 0, 0, 0, 0, 0, 1};
const float cData2[8] = {0, 0, 0, 0, 0, 0, 0, 2};
}  // namespace world
