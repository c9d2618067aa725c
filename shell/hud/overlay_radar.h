// The radar: a small top-down map in the lower right corner of the match
// overlay, north (+Z) up, with the arena's ground outlined and its obstacles
// filled, every live Mine and Binder as a small dot, the other vehicles as
// dots in their team's colour (a wreck dimmed) and the player's vehicle as a
// white dot with a tick along its heading. Hidden by the Radar option.
#pragma once

#include "math/vector.h"
#include "render/subs.h"

namespace overlay::radar {

// The radar's square on the 640 x 480 column: top-left corner and side.
constexpr float kLeft = 190, kTop = 84, kSide = 120;
// Its square on a view's layer: as far from the lower right corner.
struct Square {
  float Left, Top, Side;
};
Square SquareOn(const subs::Layer& layer);

// Shown unless the Radar option turns it off (or it is hidden here).
bool Shown();
// Hides the radar whatever the option says, or lets the option decide again.
void Show(bool shown);

// The team's colour on the radar.
Color TeamColour(int team);

// Draws the radar over the present world (nothing without an arena).
void Draw();

}  // namespace overlay::radar
