// The player's vehicle. (Being built.)
#include "battle/myunit.h"

void myunit::DP() { unit::DP(); }
void myunit::Key_Control(const uint8_t*, float) {}
