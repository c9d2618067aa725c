// The game flow between modes. (Being built.)
#include "shell/test_.h"

namespace test_ {
void SelectStart() {}
void GameStart() {}
void EndStage() {}
void Reset() {}
}  // namespace test_
