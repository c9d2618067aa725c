// The channels' port settings.
#include "net/Udp.h"

uint32_t Udp::port = 8228;
uint32_t Udp::sport = 8228;
