// The pause of single play.
#include "shell/screens/pause.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/sound_volume.h"
#include "render/subs.h"
#include "shell/screens/attract.h"
#include "shell/screens/keys_panel.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/give_up.h"
#include "core/world.h"

namespace play_pause {

namespace {
// Only the player's own pause; the world can also be held by the keys panel or the give-up
// question while this is false.
bool gPaused = false;
}  // namespace

void Toggle() {
  const Mother* m = Actor::M;
  if (m->Mode != world::GAME_PLAY || m->NetPlay != 0 || attract::Running()) return;
  gPaused = !gPaused;
  Update();
}

bool Paused() { return gPaused; }

void Clear() {
  gPaused = false;
  Update();
}

void Update() {
  Mother* m = Actor::M;
  if (!m) return;
  bool single = m->Mode == world::GAME_PLAY && m->NetPlay == 0;
  // Leaving single play drops the pause, so the next match doesn't begin paused.
  if (!single) gPaused = false;
  bool held = single && (gPaused || keys_panel::Shown() || give_up::Asking());
  // The key handler calls this again and again, so the sound is held or let go only when the state
  // flips.
  if (held == m->bHeld) return;
  m->bHeld = held;
  sound_volume::Hold(held);
}

void Draw() {
  if (!gPaused) return;
  subs::DrawShade({0, 0, 0, 0.35f});
  overlay::Text("PAUSED", -6 * 32 * 0.6f / 2, -24, overlay::White, 0.6f, 1);  // centred
}

}  // namespace play_pause
