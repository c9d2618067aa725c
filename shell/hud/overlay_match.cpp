// The overlay of a match: the ready and start banners (holding the vehicles
// for the first second), the outcome banner, the stage title, the counters,
// the computer drivers' life bars, the radar, the round trip and the score.
#include "shell/hud/overlay_match.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "net/Udp.h"
#include "render/subs.h"
#include "shell/netgame/net_watch.h"
#include "shell/netgame/netlink.h"
#include "shell/hud/overlay_draw.h"
#include "shell/hud/overlay_radar.h"
#include "shell/twoplayer/split.h"
#include "shell/common/globals.h"
#include "shell/twoplayer/versus.h"
#include "stage/stage.h"

namespace overlay {

namespace {

// A whole number toward zero, held inside the range of int.
int Whole(float v) {
  if (std::isnan(v)) return 0;
  constexpr float top = static_cast<float>(std::numeric_limits<int>::max() / 2);
  return static_cast<int>(std::clamp(v, -top, top));
}

void Banners(float dt) {
  Mother* m = Actor::M;
  if (!m->bStarted && !m->StartBanner) {
    Picture("str_ready.bmp", 0, 0, 1.5f * BannerShare(), 1);
    m->BannerTime += dt;
    if (m->BannerTime > 1) {
      m->StartBanner = 1;
      m->bStarted = 1;
    }
  }
  if (m->StartBanner) {
    Picture("str_start.bmp", 0, 0, m->BannerTime * 1.5f * BannerShare(), 3 - 2 * m->BannerTime);
    m->BannerTime += dt;
    if (m->BannerTime > 1.5f) m->StartBanner = 0;
  }
}

void StageTitle(bool demo) {
  const auto& s = test_::myStage;
  if (!s) return;
  // At the layer's top left.
  float x = -312 + FromLeft(), y = -232 + FromTop();
  if (demo) {
    Text("DEMO", x, y, White, 0.6f, 0.6f);
    return;
  }
  // The title is written out as it stands, so a "%" in it is just a "%".
  // From the left edge, clear of the drivers' life bars on the right.
  Text(Field(s->Title.size() + 11, "Stage %d - %s", s->StageCount, s->Title.c_str()), x, y, White, 0.6f, 0.6f);
}

void Counters(const std::shared_ptr<myunit>& player) {
  // At the layer's lower left.
  const float x = FromLeft(), y = FromBottom();
  // A dark strip under the added pictures keeps them readable on a bright sky.
  subs::DrawPanel(-128 + x, 216 + y, 384, 52, {0, 0, 0, 0.5f});
  Picture("life.bmp", -272 + x, 216 + y, 0.75f, 1, 1);
  Picture("trap.bmp", -176 + x, 216 + y, 0.75f, 1, 1);
  Picture("ammo.bmp", -80 + x, 216 + y, 0.75f, 1, 1);
  Picture("megab.bmp", 16 + x, 216 + y, 0.75f, player && player->BoostTime == 0 ? 1.0f : 0.2f, 1);
  if (!player) {
    // As the screen-sized text draws them in a 640 x 480 window, at any size.
    Text("0", -284 + x, 204 + y, White, 0.5f, 1);
    Text("0", -188 + x, 204 + y, White, 0.5f, 1);
    return;
  }
  Text(Field(3, "%d", Whole(player->Life)), -290 + x, 204 + y, White, 0.6f, 0.8f);
  Text(Field(3, "%d", player->TrapNum), -184 + x, 204 + y, White, 0.6f, 0.8f);
  for (const auto& power : IterateAll<i_power>())
    if (power->bTaken && power->Holder.get() == player.get())
      Text(Field(4, "%1.1f", static_cast<double>(power->Duration)), -92 + x, 204 + y, White, 0.6f, 0.8f);
}

// The left part of a bar, as wide as the lost share of 256 pixels, shows
// the first picture of the driver's slot, the rest the second.
void LifeBars() {
  static const char* const kLost[3] = {"en1_life.bmp", "en2_life.bmp", "en3_life.bmp"};
  static const char* const kLeft[3] = {"en1_nolife.bmp", "en2_nolife.bmp", "en3_nolife.bmp"};
  for (const auto& enemy : IterateAll<enemyunit>()) {
    int k = enemy->EnemyIndex;
    if (k < 0 || k > 2) continue;  // only three slots on the screen
    float lost = 1 - std::min(enemy->Life, enemy->Strength) / enemy->Strength;
    // A wreck below zero or a vehicle without strength shows an empty bar.
    lost = std::isfinite(lost) ? std::clamp(lost, 0.0f, 1.0f) : 1.0f;
    // At the layer's top right.
    float x = FromRight(), y = 32.0f * static_cast<float>(k) - 224 + FromTop();
    // A dark backing under the added bar, and whose bar it is.
    subs::DrawPanel(156 + x, y, 328, 30, {0, 0, 0, 0.6f});
    Fill(kLost[k], 192 + x, y, lost * 256, 32);
    Rest(kLeft[k], 192 + x, y, lost * 256);
    // The name left of the bar, eight characters at most.
    if (enemy->VehicleType >= 0 && static_cast<size_t>(enemy->VehicleType) < unit::UData.size())
      Text(unit::UData[static_cast<size_t>(enemy->VehicleType)].Name.substr(0, 8), -4 + x, y - 7, White, 0.55f, 0.45f);
  }
}

// The Versus score, at the top of each half.
void VersusScore() {
  std::string score = "P1  " + std::to_string(versus::Wins(1)) + " - " + std::to_string(versus::Wins(2)) + "  P2";
  float top = FromTop();
  subs::DrawPanel(0, -190 + top, 260, 40, {0, 0, 0, 0.6f});
  Text(score, -static_cast<float>(score.size()) * 32 * 0.6f * 0.8f / 2, -202 + top, White, 0.6f, 0.8f);
}

}  // namespace

void OutcomeBanner(const std::string& name, float t) {
  float share = BannerShare();
  if (t < 1) {
    Picture(name, 0, 0, 1.5f * share, 1);
  } else if (2 - t > 0) {
    Picture(name, 0, 0, (t + 0.5f) * share, 2 - t);
  }
}

void ConnectionFailed() {
  const std::string& words = netwatch::LostText();
  Text(words, -static_cast<float>(words.size()) * 13, -16, White, 0.8f, 1);
}

// The link's round trip and a word for how it plays, top left in a network match.
void RoundTrip() {
  int ms = netlink::RoundTripMs();
  if (ms < 0) return;
  const char* mark = ms <= 80 ? "good" : ms <= 160 ? "fair" : "poor";
  Text("Ping " + std::to_string(ms) + " ms " + mark, -300 + FromLeft(), 196 + FromBottom(), White, 0.6f, 0.5f);
}

void Running(float dt, bool demo) {
  Mother* m = Actor::M;
  Banners(dt);
  if (!m->NetPlay && !split::IsVersus()) StageTitle(demo);
  // Each half of a shared screen shows its own player's counters.
  Counters(split::On() ? split::Vehicle(split::DrawingPlayer()) : Iterate<myunit>());
  LifeBars();
  radar::Draw();
  if (m->NetPlay == 1) RoundTrip();
  if (split::IsVersus()) VersusScore();
}

}  // namespace overlay
