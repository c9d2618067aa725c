// The hint line and the keys panel.
#include "shell/screens/hints.h"

#include "battle/controls.h"
#include "battle/unit.h"
#include "platform/key_names.h"
#include "core/actor.h"
#include "core/mother.h"
#include "render/subs.h"
#include "shell/screens/attract.h"
#include "shell/screens/controls_screen.h"
#include "shell/netgame/lan.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/pause.h"
#include "shell/screens/give_up.h"
#include "shell/screens/match_end.h"
#include "core/world.h"
#include "shell/twoplayer/select2.h"
#include "shell/twoplayer/split.h"

namespace hints {

namespace {

bool gPanel = false;
float gMatchSeconds = 0;

// The hint line's glyphs: size and spacing, and so the width of a character.
constexpr float kSize = 0.5f, kSpacing = 0.6f, kCell = 32;
constexpr float kAdvance = kCell * kSize * kSpacing;
const Color kDim{0.85f, 0.85f, 0.85f, 1};
const Color kBacking{0, 0, 0, 0.6f};

const char* NetworkLine(const Mother* m) {
  if (m->NetMenuLevel == 0) return "Left/Right host or client  Z choose  X back";
  if (m->Cursor == 0) return "Waiting for the other player  X stop";
  if (m->NetMenuLevel == 1)
    return lan::Hosts().empty() ? "Left/Right part  0-9 type  Z call  X back"
                                : "Up/Down game  Left/Right part  0-9  Z call  X back";
  return "Calling the host  X stop";
}

// The texts that name the players' keys, made again when the keys change.
struct KeyTexts {
  int version = -1;
  std::string single, network, both, select2, arena;
  std::vector<std::string> panel, panelBoth;
};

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

// A centred line on a dark strip.
void Centred(const std::string& s, float y, const Color& colour) {
  float w = static_cast<float>(s.size()) * kAdvance;
  subs::DrawPanel(0, y + kCell * kSize / 2, w + 16, kCell * kSize + 6, kBacking);
  overlay::Text(s, -w / 2, y, colour, kSpacing, kSize);
}

}  // namespace

const char* Line(float matchSeconds) {
  const Mother* m = Actor::M;
  if (attract::Running()) return "DEMO  any key ends it";
  switch (m->Mode) {
    case world::GAME_TITLE:
      return "Up/Down choose  Z select  O options  F1 keys  Esc quit";
    case world::GAME_NET:
      return NetworkLine(m);
    case world::GAME_SELECT:
      if (m->NetPlay && m->bLocalReady) return "Waiting for the other player  Esc back";
      if (m->NetPlay) return "Left/Right turn  Z start  C flames  Esc back";
      return "Left/Right turn  Up/Down difficulty  Z go  Esc back";
    case world::GAME_OPTIONS:
      return "Up/Down choose  Left/Right change  Esc back";
    case world::GAME_CONTROLS:
      if (controls_screen::Waiting()) return "Press the new key  Esc keeps the old one";
      return "Arrows choose  Z or Return change  Esc back";
    case world::GAME_CHOOSE:
      return "Up/Down choose  Z start  Esc back";
    case world::GAME_SELECT2:
      if (select2::ChoosingArena()) return Texts().arena.c_str();
      return Texts().select2.c_str();
    case world::GAME_PLAY:
      // The retry, the Versus winner and the give-up question name their own keys.
      if (match_end::Choosing() || match_end::VersusOver() || give_up::Asking()) return "";
      if (play_pause::Paused()) return "P resume  Esc give up";
      if (m->NetPlay && m->OutcomeTime > 3.5f) return "Z another match  X finish  Esc leave";
      if (matchSeconds < kMatchHintSeconds && split::On())
        return Texts().both.c_str();
      if (matchSeconds < kMatchHintSeconds) return (m->NetPlay ? Texts().network : Texts().single).c_str();
      return "";
    case world::GAME_END:
      return "Z skip";
    default:
      return "";
  }
}

const char* LockedLine() {
  if (unit::UData.size() >= 5 && UnitNums < 5)
    return UnitNums < 4 ? "Clear every stage to unlock more vehicles"
                        : "Clear every stage with 200 life to unlock the last";
  return "";
}

const std::vector<std::string>& PanelLines() {
  // Two players on this machine: both players' keys.
  return split::On() ? Texts().panelBoth : Texts().panel;
}

bool PanelShown() { return gPanel; }
void ShowPanel(bool shown) { gPanel = shown; }

void Draw(float dt) {
  const Mother* m = Actor::M;
  gMatchSeconds = m->Mode == world::GAME_PLAY ? gMatchSeconds + dt : 0;
  const char* line = Line(gMatchSeconds);
  // In a match the counters, the radar and the player's own vehicle hold
  // the lower part of the screen: the hint sits under the life bars.
  // On the title the menu reaches the foot of the screen: the hint goes on top.
  float y = m->Mode == world::GAME_PLAY ? -136.0f + overlay::FromTop() : m->Mode == world::GAME_TITLE ? -236.0f : 218.0f;
  if (*line) Centred(line, y, kDim);
  if (m->Mode == world::GAME_SELECT && m->Cursor == 0) {
    const char* locked = LockedLine();
    if (*locked) Centred(locked, 190, kDim);
  }
  if (!gPanel) return;
  const auto& lines = PanelLines();
  // A half's lower layer takes the lines closer and a little smaller.
  const float gap = overlay::OwnLayer() ? 22 : 26, size = overlay::OwnLayer() ? 0.5f : 0.6f;
  float h = gap * static_cast<float>(lines.size()) + 20;
  subs::DrawPanel(0, 0, 600, h, {0, 0, 0.1f, 0.85f});
  float top = -h / 2 + 12;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& s = lines[i];
    bool heading = i == 0 || s == "GAMEPAD";
    overlay::Text(s, -280, top + gap * static_cast<float>(i), heading ? Color{1, 0.85f, 0.3f, 1} : overlay::White,
                  0.55f, size);
  }
}

}  // namespace hints
