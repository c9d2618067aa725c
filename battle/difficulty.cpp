// The difficulty setting and the choice of driver it makes.
#include "battle/difficulty.h"

#include <algorithm>
#include <cctype>

#include "battle/driver_easy.h"
#include "battle/driver_hard.h"

namespace difficulty {

namespace {
Level current = Normal;
int stagePlace = 1;
}  // namespace

void SetStage(int place) { stagePlace = std::clamp(place, 1, driver_easy::kStages); }
int Stage() { return stagePlace; }

int StagePlace(const std::string& fileName) {
  // "stage", two digits and ".stg", in any case: the digits.
  std::string lower = fileName;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t slash = lower.find_last_of("/\\");
  if (slash != std::string::npos) lower = lower.substr(slash + 1);
  if (lower.size() != 11 || lower.compare(0, 5, "stage") != 0 || lower.compare(7, 4, ".stg") != 0) return 1;
  if (!std::isdigit(static_cast<unsigned char>(lower[5])) || !std::isdigit(static_cast<unsigned char>(lower[6]))) return 1;
  return std::max(1, (lower[5] - '0') * 10 + (lower[6] - '0'));
}

Level Current() { return current; }
void Set(Level level) { current = level; }

bool Parse(const std::string& text, Level* out) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (Level l : {Easy, Normal, Hard}) {
    std::string name = Name(l);
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (lower == name) {
      *out = l;
      return true;
    }
  }
  return false;
}

const char* Name(Level level) {
  switch (level) {
    case Easy: return "Easy";
    case Hard: return "Hard";
    default: return "Normal";
  }
}

void Build(enemyunit& driver) {
  if (current == Easy) driver.Strength *= driver_easy::ForStage(stagePlace).StrengthShare;
}

Controls Decide(enemyunit& self, const unit& target) {
  switch (current) {
    case Easy: return driver_easy::Decide(self, target, &self.Memory, driver_easy::ForStage(stagePlace));
    case Hard: return driver_hard::Decide(self, target, &self.Memory);
    default: return enemyunit::Decide(self, target);
  }
}

}  // namespace difficulty
