// Every screen of the game in one table keyed by mode: what its keys do,
// what it draws over the world, the hint line at its foot and where its
// camera looks. The key handler, the post-render and the camera
// (test_::KeyControl, test_::PostRender, test_::CamFunc) dispatch through
// it; each screen fills in its own entry in its own file.
#pragma once

#include <cstdint>

namespace screens {

struct Screen {
  int Mode;
  void (*Keys)(const uint8_t* keys, float dt);
  void (*Draw)(float dt);
  // The words naming the keys that act on the screen (empty: none), given
  // the seconds the screen has been up; the hint line shows them.
  const char* (*Hint)(float shownSeconds);
  // Where the hint line sits on the virtual screen.
  float HintY;
  // Sets the camera, once a world step; null leaves it where it is.
  void (*Camera)();
};

// The menus' sounds: the cursor moves, an entry is chosen.
inline constexpr char kMove[] = "move.wav";
inline constexpr char kSelect[] = "sel.wav";

// The hint line's usual place, at the foot of the screen.
constexpr float kHintFoot = 218;

// The screen of a mode, or null for a mode without one (the art preview).
const Screen* Of(int mode);
// The screen in hand: a demonstration's while one runs, else the mode's.
const Screen* Current();

// The entries, each defined beside its screen.
extern const Screen kTitle;      // title.cpp
extern const Screen kNetwork;    // network.cpp
extern const Screen kSelection;  // selection.cpp
extern const Screen kSelect2;    // select2.cpp
extern const Screen kMatch;      // match.cpp
extern const Screen kEnding;     // ending.cpp
extern const Screen kOptions;    // options_screen.cpp
extern const Screen kControls;   // controls_screen.cpp
extern const Screen kChoose;     // first_choice.cpp
extern const Screen kDemo;       // attract.cpp: a match the computer drives

}  // namespace screens

namespace test_ {

// The key handler (keys.cpp), the post-render and the camera, once a world
// step: each for the screen in hand.
void KeyControl(const uint8_t* keys, float dt);
void PostRender(float dt);
void CamFunc();

}  // namespace test_
