// The difficulty setting and the choice of driver it makes.
#include "battle/difficulty.h"

#include <algorithm>
#include <cctype>

#include "battle/driver_easy.h"
#include "battle/driver_hard.h"

namespace difficulty {

namespace {
// Keeps one level for the whole game and picks the drivers' behaviour by it. Build applies it to a
// vehicle's Strength when called, while Decide reads it anew each time, so a later Set changes how
// an existing driver acts but not its strength.
Level current = Normal;
}  // namespace

Level Current() { return current; }
void Set(Level level) { current = level; }

bool Parse(const std::string& text, Level* out) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (Level l : {Easy, Normal, Hard}) {
    std::string name = Name(l);
    // Only the first letter of a name is a capital, so lowering it is enough: "HARD" becomes
    // "hard" and matches.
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
  // Multiplies in place, so a second call on the same driver would scale it again.
  if (current == Easy) driver.Strength *= driver_easy::kStrengthShare;
}

Controls Decide(enemyunit& self, const unit& target) {
  switch (current) {
    case Easy: return driver_easy::Decide(self, target, &self.Memory);
    case Hard: return driver_hard::Decide(self, target, &self.Memory);
    default: return enemyunit::Decide(self, target);
  }
}

}  // namespace difficulty
