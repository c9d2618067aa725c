// What the keys do, on screen: the hint line at the foot of every screen,
// naming the keys that act there, and the keys panel F1 shows over any
// screen until a key is pressed.
#pragma once

#include <string>
#include <vector>

namespace hints {

// Seconds of a match the driving hint stays up.
constexpr float kMatchHintSeconds = 8;

// The hint line for the screen in hand (empty: none), given the seconds the
// match has run. The lines that name the players' keys name the keys in
// force, made again only when they change: nothing is made per frame.
const char* Line(float matchSeconds);
// The turntable's line while the last two vehicles are still locked.
const char* LockedLine();

// The keys panel's lines: the keyboard, then the gamepad.
const std::vector<std::string>& PanelLines();
bool PanelShown();
void ShowPanel(bool shown);

// Draws the hint line and, when shown, the panel; counts the match's seconds.
void Draw(float dt);

}  // namespace hints
