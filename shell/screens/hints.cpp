// The hint line and the texts naming the keys in force.
#include "shell/screens/hints.h"

#include "battle/controls.h"
#include "core/actor.h"
#include "core/mother.h"
#include "platform/key_names.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/screens.h"

namespace hints {

namespace {

// The screen whose hint line shows, and the seconds it has been up.
int gMode = -1;
float gShown = 0;

// The hint line's glyphs: size and spacing, and so the width of a character.
constexpr float kSize = 0.5f, kSpacing = 0.6f, kCell = 32;
constexpr float kAdvance = kCell * kSize * kSpacing;
const Color kDim{0.85f, 0.85f, 0.85f, 1};
const Color kBacking{0, 0, 0, 0.6f};

// A player's four driving keys in a few characters: "Arrows", "WASD", or
// their names ("I K J L", up, down, left, right).
std::string Drive(int player, bool spaced) {
  const controls::KeySet& k = controls::KeysOf(player);
  namespace key = platform::key;
  if (k.Forward == key::Up && k.Back == key::Down && k.Left == key::Left && k.Right == key::Right)
    return spaced ? "arrows" : "Arrows";
  if (k.Forward == key::W && k.Back == key::S && k.Left == key::A && k.Right == key::D)
    return spaced ? "W A S D" : "WASD";
  return key::Name(k.Forward) + " " + key::Name(k.Back) + " " + key::Name(k.Left) + " " + key::Name(k.Right);
}

std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s + (s.size() > width ? " " : "");
}

}  // namespace

const KeyTexts& Texts() {
  static KeyTexts t;
  if (t.version == controls::KeysVersion()) return t;
  t.version = controls::KeysVersion();
  const controls::KeySet &a = controls::KeysOf(1), &b = controls::KeysOf(2);
  auto n = [](int code) { return platform::key::Name(code); };
  std::string acts = n(a.Fire) + " fire  " + n(a.Trap) + " trap  " + n(a.Boost) + " boost";
  t.single = Drive(1, false) + " drive  " + acts + "  P pause";
  t.network = Drive(1, false) + " drive  " + acts + "  Esc give up";
  t.both = "P1 " + Drive(1, false) + " " + n(a.Fire) + " " + n(a.Trap) + " " + n(a.Boost) + "  P2 " + Drive(2, false) +
           " " + n(b.Fire) + " " + n(b.Trap) + " " + n(b.Boost) + "  P pause";
  t.arena = n(a.Left) + "/" + n(a.Right) + " or " + n(b.Left) + "/" + n(b.Right) + " arena  " + n(a.Fire) + " or " +
            n(b.Fire) + " start  " + n(a.Trap) + " or " + n(b.Trap) + " back";
  t.select2 = "P1 " + n(a.Left) + "/" + n(a.Right) + " " + n(a.Fire) + "  P2 " + n(b.Left) + "/" + n(b.Right) + " " + n(b.Fire) +
              "  Up/Down mode  Esc back";
  t.panel = {
      "KEYS",
      "Arrows      move; Z / Return choose; X back",
      Pad("Drive", 11) + Drive(1, false),
      Pad("Fire", 11) + n(a.Fire) + "   trap " + n(a.Trap) + "   boost " + n(a.Boost),
      "P           pause (not in network play)",
      "O           options (title); keys change there",
      "Esc         back, give up, quit",
      "F12         screenshot",
      "POWER       seconds left of a power-up",
      "            you drove over",
      "Cars turn only while moving",
      "GAMEPAD",
      "pad A fire, B trap, X boost, stick drive",
      "pad Y options, Start choose or pause, Back Esc",
      "any key closes this",
  };
  t.panelBoth = {
      "KEYS             PLAYER 1    PLAYER 2",
      "drive and steer  " + Pad(Drive(1, true), 12) + Drive(2, true),
      "fire, ready      " + Pad(n(a.Fire), 12) + n(b.Fire),
      "lay a trap, back " + Pad(n(a.Trap), 12) + n(b.Trap),
      "boost            " + Pad(n(a.Boost), 12) + n(b.Boost),
      "P pause   Esc back, give up   F12 shot",
      "Up/Down or W/S   mode (selection)",
      "GAMEPAD",
      "two pads: pad 1 plays 1, pad 2 plays 2",
      "one pad: it plays 2",
      "pad A fire, B trap, X boost, stick drive",
      "any key closes this",
  };
  return t;
}

void DrawLine(const std::string& s, float y) {
  float w = static_cast<float>(s.size()) * kAdvance;
  subs::DrawPanel(0, y + kCell * kSize / 2, w + 16, kCell * kSize + 6, kBacking);
  overlay::Text(s, -w / 2, y, kDim, kSpacing, kSize);
}

void Draw(float dt) {
  const screens::Screen* screen = screens::Current();
  int mode = Actor::M->Mode;
  gShown = mode == gMode ? gShown + dt : dt;
  gMode = mode;
  const char* line = screen ? screen->Hint(gShown) : "";
  // A line above the middle keeps its distance from the layer's top, one
  // below it from the layer's foot (a shared screen's half has its own).
  float y = screen ? screen->HintY : 0;
  y += y < 0 ? overlay::FromTop() : overlay::FromBottom();
  if (*line) DrawLine(line, y);
}

}  // namespace hints
