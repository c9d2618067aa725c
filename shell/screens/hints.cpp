// The hint line and the keys panel.
#include "shell/screens/hints.h"

#include "battle/unit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "render/subs.h"
#include "shell/screens/attract.h"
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
    case world::GAME_CHOOSE:
      return "Up/Down choose  Z start  Esc back";
    case world::GAME_SELECT2:
      if (select2::ChoosingArena()) return "Left/Right or A/D arena  Z or F start  X or G back";
      return "P1 Left/Right Z  P2 A/D F  Up/Down mode  Esc back";
    case world::GAME_PLAY:
      // The retry, the Versus winner and the give-up question name their own keys.
      if (match_end::Choosing() || match_end::VersusOver() || give_up::Asking()) return "";
      if (play_pause::Paused()) return "P resume  Esc give up";
      if (m->NetPlay && m->OutcomeTime > 3.5f) return "Z another match  X finish  Esc leave";
      if (matchSeconds < kMatchHintSeconds && split::On())
        return "P1 Arrows Z X C  P2 WASD F G H  P pause";
      if (matchSeconds < kMatchHintSeconds)
        return m->NetPlay ? "Arrows drive  Z fire  X trap  C boost  Esc give up"
                          : "Arrows drive  Z fire  X trap  C boost  P pause";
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
  static const std::vector<std::string> lines = {
      "KEYS",
      "Arrows      move, drive and steer",
      "Z / Return  choose; in a match fire",
      "X           back; in a match lay a trap",
      "C           boost",
      "P           pause (not in network play)",
      "O           options (title)",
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
  // Two players on this machine: both players' keys.
  static const std::vector<std::string> both = {
      "KEYS             PLAYER 1    PLAYER 2",
      "drive and steer  arrows      W A S D",
      "fire, ready      Z           F",
      "lay a trap, back X           G",
      "boost            C           H",
      "P pause   Esc back, give up   F12 shot",
      "Up/Down or W/S   mode (selection)",
      "GAMEPAD",
      "two pads: pad 1 plays 1, pad 2 plays 2",
      "one pad: it plays 2",
      "pad A fire, B trap, X boost, stick drive",
      "any key closes this",
  };
  return split::On() ? both : lines;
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
  float y = m->Mode == world::GAME_PLAY ? -136.0f : m->Mode == world::GAME_TITLE ? -236.0f : 218.0f;
  if (*line) Centred(line, y, kDim);
  if (m->Mode == world::GAME_SELECT && m->Cursor == 0) {
    const char* locked = LockedLine();
    if (*locked) Centred(locked, 190, kDim);
  }
  if (!gPanel) return;
  const auto& lines = PanelLines();
  float h = 26.0f * static_cast<float>(lines.size()) + 20;
  subs::DrawPanel(0, 0, 600, h, {0, 0, 0.1f, 0.85f});
  float top = -h / 2 + 12;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& s = lines[i];
    bool heading = i == 0 || s == "GAMEPAD";
    overlay::Text(s, -280, top + 26.0f * static_cast<float>(i), heading ? Color{1, 0.85f, 0.3f, 1} : overlay::White,
                  0.55f, 0.6f);
  }
}

}  // namespace hints
