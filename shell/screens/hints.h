// The hint line at the foot of every screen, naming the keys that act
// there: each screen's entry gives its words and their place (screens.h);
// this draws them, and makes the texts that name the players' keys.
#pragma once

#include <string>
#include <vector>

namespace hints {

// Seconds of a match the driving hint stays up.
constexpr float kMatchHintSeconds = 8;

// The texts that name the players' keys in force, made again only when the
// keys change: nothing is made per frame.
struct KeyTexts {
  int version = -1;
  std::string single, network, both, select2, arena;
  // The keys panel's lines, for one player and for two.
  std::vector<std::string> panel, panelBoth;
};
const KeyTexts& Texts();

// A centred line on a dark strip, as the hint line is drawn.
void DrawLine(const std::string& s, float y);

// Draws the hint line of the screen in hand; counts the seconds it has been up.
void Draw(float dt);

}  // namespace hints
