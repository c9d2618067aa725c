// The vehicle table. (Being built: the rows are filled in with the driving model.)
#include "battle/unit.h"

unsigned UnitNums = 3;
const float UD_MIN[5] = {0, 1, 0, 5, 50};
const float UD_AREA[5] = {2, -0.05f, 3, 10, 100};

std::vector<UnitData> unit::UData;
void unit::BuildTable() {}
