// wobble-racer-headless: the game's own start-up and frames on an off-screen
// GL context, with a scripted clock and keys, for tests and screenshots.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "battle/controls.h"
#include "battle/difficulty.h"
#include "battle/myunit.h"
#include "core/actor.h"
#include "platform/files.h"
#include "core/mother.h"
#include "core/registry.h"
#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "math/vector.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "runner/autopilot.h"
#include "shell/screens/flow.h"
#include "shell/settings/config.h"
#include "runner/preview.h"
#include "shell/twoplayer/split.h"
#include "shell/screens/first_choice.h"
#include "shell/test_.h"
#include "shell/netgame/lan.h"
#include "shell/netgame/netlink.h"
#include "runner/net_log.h"
#include "runner/trace.h"
#include "core/world.h"
#include "shell/twoplayer/versus.h"

namespace {

struct Options {
  int64_t frames = -1;
  uint32_t stepMs = 16;
  bool seeded = false;
  uint32_t seed = 0;
  std::string keysFile;
  std::set<int64_t> shotAt;
  int width = 0, height = 0;
  preview::Request view;
  std::vector<std::string> gameArgs;
  // Straight into single play on this stage with this vehicle row.
  bool play = false;
  std::string stage;
  int vehicle = 0;
  // Two players on this machine: the mode and player 2's vehicle row.
  int players = 1;
  split::Mode mode = split::Mode::Together;
  int vehicle2 = 1;
  // Wrecks for tests: before frame F, player 1's or 2's vehicle, or every
  // computer driver, loses all its life.
  std::vector<std::pair<int64_t, std::string>> wrecks;
  // Files removed before frame F: room made on a full disk while the game runs.
  std::vector<std::pair<int64_t, std::string>> removals;
  std::string traceFile;
  // One line a frame for laying two network runners side by side.
  std::string netLogFile;
  // The trace by world step rather than by frame.
  bool traceSteps = false;
  // Each frame's overlay texts, one JSON line per frame.
  std::string textsFile;
  // Where each frame drew the vehicles, one JSON line per frame.
  std::string drawsFile;
  // Each frame waits for its slot of wall-clock time (frame f starts no
  // sooner than f steps after the first), so runners advance side by side.
  bool pace = false;
  bool lanDiscovery = false;
  // Offer the step exchange to another copy (extended), or speak only the
  // plain exchange.
  bool offerSteps = true;
  difficulty::Level difficulty = difficulty::Normal;
  autopilot::Strategy autopilot = autopilot::None;
  // End the run on the frame after the match is won or lost.
  bool untilDecided = false;
  // Play as a fresh install: the first single play asks for a difficulty
  // when the configuration names none (otherwise the command line's counts).
  bool firstStart = false;
};

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "wobble-racer-headless: %s\n"
               "usage: wobble-racer-headless [--frames N] [--step-ms MS] [--seed S] [--keys FILE]\n"
               "                             [--shot-at F[,F...]] [--size WxH]\n"
               "                             [--view-mesh NAME [--anim FILE --seq NAME] [--style N] [--fit]]\n"
               "                             [--view-image NAME] [--view-text TEXT] [--view-stage NAME]\n"
               "                             [--stage NAME] [--vehicle ROW] [--trace FILE] [--trace-steps]\n"
               "                             [--texts FILE] [--draws FILE] [--net-log FILE]\n"
               "                             [--players 1|2] [--mode together|versus] [--vehicle2 ROW]\n"
               "                             [--wreck-at F:1|F:2|F:drivers[,...]] [--remove-at F:FILE]\n"
               "                             [--pace] [--lan-discovery] [--exchange plain|extended]\n"
               "                             [--difficulty easy|normal|hard]\n"
               "                             [--autopilot still-fire|newcomer|rules|sensible|duel] [--until-decided]\n"
               "                             [--first-start]\n"
               "                             [CONFIG.ini]\n",
               why.c_str());
  std::exit(2);
}

uint32_t Unsigned(const std::string& option, const std::string& text) {
  uint32_t v;
  if (!config::ParseUnsigned(text, &v)) Usage(option + " wants a whole number, not \"" + text + "\"");
  return v;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " wants a value");
      return argv[++i];
    };
    if (arg == "--frames") {
      o.frames = Unsigned(arg, value());
    } else if (arg == "--step-ms") {
      o.stepMs = Unsigned(arg, value());
    } else if (arg == "--seed") {
      o.seed = Unsigned(arg, value());
      o.seeded = true;
    } else if (arg == "--keys") {
      o.keysFile = value();
    } else if (arg == "--shot-at") {
      std::string list = value();
      size_t start = 0;
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        o.shotAt.insert(Unsigned(arg, list.substr(start, comma - start)));
        start = comma + 1;
      }
    } else if (arg == "--size") {
      std::string size = value();
      size_t x = size.find('x');
      if (x == std::string::npos) Usage("--size wants WxH");
      o.width = static_cast<int>(Unsigned(arg, size.substr(0, x)));
      o.height = static_cast<int>(Unsigned(arg, size.substr(x + 1)));
      if (o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192) Usage("--size out of range");
    } else if (arg == "--view-mesh") {
      o.view.Mesh = value();
    } else if (arg == "--anim") {
      o.view.AnimFile = value();
    } else if (arg == "--seq") {
      o.view.Sequence = value();
    } else if (arg == "--view-image") {
      o.view.Image = value();
    } else if (arg == "--style") {
      o.view.Style = static_cast<int>(Unsigned(arg, value()));
      if (o.view.Style > 4) Usage("--style takes 0 to 4");
    } else if (arg == "--fit") {
      o.view.bFit = true;
    } else if (arg == "--view-stage") {
      o.view.Stage = value();
    } else if (arg == "--view-text") {
      o.view.Text = value();
      o.view.bText = true;
    } else if (arg == "--stage") {
      o.stage = value();
      if (o.stage.empty()) Usage("--stage wants a stage file name");
      o.play = true;
    } else if (arg == "--vehicle") {
      uint32_t row = Unsigned(arg, value());
      if (row > 4) Usage("--vehicle takes a row from 0 to 4");
      o.vehicle = static_cast<int>(row);
      o.play = true;
    } else if (arg == "--players") {
      uint32_t n = Unsigned(arg, value());
      if (n < 1 || n > 2) Usage("--players takes 1 or 2");
      o.players = static_cast<int>(n);
    } else if (arg == "--mode") {
      std::string mode = value();
      if (mode == "together")
        o.mode = split::Mode::Together;
      else if (mode == "versus")
        o.mode = split::Mode::Versus;
      else
        Usage("--mode takes together or versus");
    } else if (arg == "--vehicle2") {
      uint32_t row = Unsigned(arg, value());
      if (row > 4) Usage("--vehicle2 takes a row from 0 to 4");
      o.vehicle2 = static_cast<int>(row);
    } else if (arg == "--wreck-at") {
      std::string list = value();
      size_t start = 0;
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string item = list.substr(start, comma - start);
        size_t colon = item.find(':');
        std::string who = colon == std::string::npos ? "" : item.substr(colon + 1);
        if (who != "1" && who != "2" && who != "drivers") Usage("--wreck-at wants F:1, F:2 or F:drivers");
        o.wrecks.emplace_back(Unsigned(arg, item.substr(0, colon)), who);
        start = comma + 1;
      }
    } else if (arg == "--trace") {
      o.traceFile = value();
    } else if (arg == "--net-log") {
      o.netLogFile = value();
    } else if (arg == "--trace-steps") {
      o.traceSteps = true;
    } else if (arg == "--draws") {
      o.drawsFile = value();
    } else if (arg == "--texts") {
      o.textsFile = value();
    } else if (arg == "--pace") {
      o.pace = true;
    } else if (arg == "--lan-discovery") {
      o.lanDiscovery = true;
    } else if (arg == "--exchange") {
      std::string name = value();
      if (name != "plain" && name != "extended") Usage("--exchange takes plain or extended, not \"" + name + "\"");
      o.offerSteps = name == "extended";
    } else if (arg == "--difficulty") {
      std::string name = value();
      if (!difficulty::Parse(name, &o.difficulty)) Usage("--difficulty takes easy, normal or hard, not \"" + name + "\"");
    } else if (arg == "--autopilot") {
      std::string name = value();
      if (!autopilot::Parse(name, &o.autopilot))
        Usage("--autopilot takes still-fire, newcomer, rules, sensible or duel, not \"" + name + "\"");
    } else if (arg == "--remove-at") {
      std::string item = value();
      size_t colon = item.find(':');
      if (colon == std::string::npos || colon + 1 == item.size()) Usage("--remove-at wants F:FILE");
      o.removals.emplace_back(Unsigned(arg, item.substr(0, colon)), item.substr(colon + 1));
    } else if (arg == "--until-decided") {
      o.untilDecided = true;
    } else if (arg == "--first-start") {
      o.firstStart = true;
    } else if (arg.rfind("--", 0) == 0) {
      Usage("unknown option " + arg);
    } else {
      o.gameArgs.push_back(arg);
    }
  }
  if (o.players == 2) o.play = true;
  if (o.play && o.view.Any()) Usage("--stage and --vehicle start a match, not a preview");
  return o;
}

// Single play begins as if Z had been pressed on the selection screen.
// Two players begin as if both had confirmed on their turntables (Versus on
// the duel arena, or the arena --stage names).
void StartMatch(const Options& o) {
  if (o.players == 2) {
    split::Start(o.mode);
    split::SetRows(o.vehicle, o.vehicle2);
    versus::Clear();
    if (o.mode == split::Mode::Versus && !o.stage.empty()) split::SetArena(o.stage);
  }
  if (!o.stage.empty() && !split::IsVersus()) test_::FirstStage = o.stage;
  Actor::M->SelectedVehicle = o.vehicle;
  test_::EnterMode(world::GAME_PLAY);
  test_::GameStart();
}

// A vehicle's life (or every computer driver's) gone at once.
void Wreck(const std::string& who) {
  if (who == "drivers") {
    for (const auto& e : IterateAll<enemyunit>()) e->Life = 0;
    return;
  }
  for (const auto& u : IterateAll<myunit>())
    if (u->Player == (who == "2" ? 2 : 1)) u->Life = 0;
}

// What the sensible autopilot reads off the radar: the player's vehicle and
// the nearest opponent.
autopilot::Seen Seen(const std::shared_ptr<myunit>& player) {
  autopilot::Seen seen;
  if (!player) return seen;
  seen.X = player->Location.X;
  seen.Z = player->Location.Z;
  Vector nose = player->Rotation.toVect();
  seen.HeadingX = nose.X;
  seen.HeadingZ = nose.Z;
  // Left adds to the yaw; which way that swings the nose depends on the rest
  // of the rotation.
  Vector turned = (player->Rotation + Rotator{0, 256, 0}).toVect();
  seen.LeftTurns = nose.Z * turned.X - nose.X * turned.Z >= 0 ? 1.0f : -1.0f;
  float best = -1;
  for (const auto& e : IterateAll<enemyunit>()) {
    float dx = e->Location.X - seen.X, dz = e->Location.Z - seen.Z, d = dx * dx + dz * dz;
    if (best >= 0 && d >= best) continue;
    best = d;
    seen.HasTarget = true;
    seen.TargetX = e->Location.X;
    seen.TargetZ = e->Location.Z;
  }
  return seen;
}

// Where a text's glyphs fall on the virtual screen: each glyph's ink is as
// wide as the step to the next (the cell when the step is wider), as tall
// as the cell.
trace::Box TextBox(const subs::DrawCall& c, size_t length) {
  trace::Box b{c.X, c.Y, 0, 0};
  const Image* font = c.Target;
  if (!font || font->Width <= 0 || length == 0 || !std::isfinite(font->CharSize)) return b;
  float size = font->CharSize;
  float sx = c.Scale > 0 ? c.Scale : Actor::M->ScreenScaleX, sy = c.Scale > 0 ? c.Scale : Actor::M->ScreenScaleY;
  float step = size * c.Spacing * (c.Scale > 0 ? c.Scale : 1);
  float cell = size * sx;
  b.W = static_cast<float>(length - 1) * step + std::min(cell, step);
  b.H = size * static_cast<float>(font->Height) / static_cast<float>(font->Width) * sy;
  return b;
}

// Frame f starts no sooner than f steps of wall-clock time after frame 0.
void Pace(int64_t frame, uint32_t stepMs, std::chrono::steady_clock::time_point* start) {
  if (frame == 0) *start = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(*start + std::chrono::milliseconds(static_cast<int64_t>(stepMs) * frame));
}

}  // namespace

int main(int argc, char** argv) {
  Options options = Parse(argc, argv);
  // A headless run never needs a sound device; the mixer still runs for real.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  platform::HeadlessPlatform headless(options.stepMs);
  if (options.width > 0) headless.SetSize(options.width, options.height);
  headless.SetFrameLimit(options.frames);
  // "outcome+N" events wait for the first decided outcome.
  std::vector<platform::KeyEvent> afterOutcome;
  if (!options.keysFile.empty()) {
    std::string text, error;
    std::vector<platform::KeyEvent> events;
    if (!files::ReadWhole(options.keysFile, &text)) Usage("cannot read " + options.keysFile);
    if (!platform::ParseKeyScript(text, &events, &error)) Usage(options.keysFile + ": " + error);
    for (auto it = events.begin(); it != events.end();)
      if (it->afterOutcome) {
        afterOutcome.push_back(*it);
        it = events.erase(it);
      } else {
        ++it;
      }
    headless.SetScript(std::move(events));
  }
  // Frame f's line is written as frame f + 1 begins, the last one after the
  // loop; by step, step s's line as step s + 1 begins. A run ended by its
  // outcome traces by step up to the step that saw it, whatever the frames.
  trace::Writer tracer;
  if (!options.traceFile.empty() && !tracer.Open(options.traceFile, options.traceSteps ? "step" : "frame"))
    Usage("cannot write " + options.traceFile);
  int64_t traced = 0, traceEnd = -1;
  auto traceUpTo = [&](int64_t count) {
    if (traceEnd >= 0 && count > traceEnd) count = traceEnd;
    for (; tracer.IsOpen() && traced < count; traced++) tracer.Write(traced);
  };
  // The overlay's draw log, written out frame by frame like the trace.
  std::vector<subs::DrawCall> drawLog;
  std::vector<subs::Layer> layerLog;
  std::FILE* texts = nullptr;
  if (!options.textsFile.empty()) {
    texts = std::fopen(options.textsFile.c_str(), "w");
    if (!texts) Usage("cannot write " + options.textsFile);
    subs::DrawLog = &drawLog;
    subs::LayerLog = &layerLog;
  }
  auto writeTexts = [&](int64_t frame) {
    if (!texts) return;
    std::vector<std::string> lines;
    std::vector<trace::Box> boxes;
    for (const subs::DrawCall& c : drawLog) {
      if (c.Kind != subs::DrawCall::Text) continue;
      lines.push_back(subs::NullCut(c.Chars));
      boxes.push_back(TextBox(c, lines.back().size()));
      boxes.back().View = c.View;
    }
    std::vector<trace::Box> layers;
    for (const subs::Layer& l : layerLog) layers.push_back({l.Left, l.Top, l.Right - l.Left, l.Height(), l.View});
    drawLog.clear();
    layerLog.clear();
    std::fprintf(texts, "%s\n", trace::TextsLine(frame, lines, boxes, layers).c_str());
    std::fflush(texts);
  };
  // Where the frames drew the vehicles, written out the same way.
  std::vector<Actor::Drawn> meshLog;
  std::FILE* draws = nullptr;
  if (!options.drawsFile.empty()) {
    draws = std::fopen(options.drawsFile.c_str(), "w");
    if (!draws) Usage("cannot write " + options.drawsFile);
    Actor::DrawLog = &meshLog;
  }
  auto writeDraws = [&](int64_t frame) {
    if (!draws) return;
    std::fprintf(draws, "%s\n", trace::DrawsLine(frame, meshLog).c_str());
    std::fflush(draws);
    meshLog.clear();
  };
  std::chrono::steady_clock::time_point paceStart;
  autopilot::Pilot pilot(options.autopilot, options.seed);
  // World time when the first match started and when it was decided (negative: not yet).
  float startedAt = -1, decidedAt = -1;
  int decided = 0;  // the first outcome: 1 won, 2 lost
  // The player's life when the first match started and when it was decided.
  float lifeStart = -1, lifeEnd = -1;
  net_log::Writer netLog;
  if (!options.netLogFile.empty() && !netLog.Open(options.netLogFile)) Usage("cannot write " + options.netLogFile);
  headless.SetFrameHook([&](int64_t frame) {
    if (!options.traceSteps) traceUpTo(frame);
    if (frame > 0) netLog.Write(frame - 1);
    if (frame > 0) writeTexts(frame - 1);
    if (frame > 0) writeDraws(frame - 1);
    drawLog.clear();
    meshLog.clear();
    if (options.pace) Pace(frame, options.stepMs, &paceStart);
    if (options.shotAt.count(frame)) Actor::M->SShot();
    if (!afterOutcome.empty() && Actor::M->Outcome != 0) {
      for (auto& event : afterOutcome) event.frame += frame;
      headless.AddEvents(afterOutcome);
      afterOutcome.clear();
    }
    for (const auto& [at, file] : options.removals)
      if (at == frame) std::remove(file.c_str());
    for (const auto& [at, who] : options.wrecks)
      if (at == frame) Wreck(who);
  });
  // The match's clock and the autopilots go by world step, so a run plays
  // alike at every frame length.
  headless.SetStepHook([&](int64_t step, int64_t) {
    if (options.traceSteps) traceUpTo(step);
    Mother* m = Actor::M;
    if (m->Mode != world::GAME_PLAY) return;
    if (m->bStarted && startedAt < 0) {
      startedAt = m->GameTime;
      if (auto me = Iterate<myunit>()) lifeStart = me->Life;
    }
    if (m->Outcome != 0 && decidedAt < 0) {
      decidedAt = m->GameTime;
      decided = m->Outcome;
      auto me = Iterate<myunit>();
      lifeEnd = me ? std::max(me->Life, 0.0f) : 0;
      if (options.untilDecided) {
        headless.SetFrameLimit(headless.FramesStarted());
        traceEnd = options.traceSteps ? step : headless.FramesStarted();
      }
    }
    if (options.autopilot == autopilot::None) return;
    auto player = Iterate<myunit>();
    if (options.autopilot == autopilot::Rules) {
      if (player) player->bComputerDriven = true;
      return;
    }
    float seconds = startedAt < 0 ? 0 : m->GameTime - startedAt;
    autopilot::Held keys;
    if (options.autopilot == autopilot::Sensible)
      keys = pilot.Keys(seconds, Seen(player));
    else
      keys = pilot.Keys(seconds);
    if (options.autopilot == autopilot::Duel) {
      auto other = Iterate<netunit>();
      if (!player || !other) return;
      Vector at = other->DrawnLocation();
      keys = pilot.DuelKeys(seconds, player->Location.X, player->Location.Z, player->Rotation.Yaw, at.X, at.Z);
    }
    const controls::KeySet& bound = controls::KeysOf(1);  // the keys in force
    headless.SetKey(bound.Forward, keys.Up);
    headless.SetKey(bound.Back, keys.Down);
    headless.SetKey(bound.Left, keys.Left);
    headless.SetKey(bound.Right, keys.Right);
    headless.SetKey(bound.Fire, keys.Fire);
  });
  platform::Set(&headless);

  if (options.seeded)
    vector::Seed(options.seed);
  else
    vector::SeedFromClock();
  mother::Create();

  // Discovery from a runner reaches this machine only, unless asked.
  netlink::OfferSteps(options.offerSteps);
  lan::SetDefaults(options.lanDiscovery ? net::kBroadcast : net::kLoopbackBroadcast, !options.lanDiscovery);
  test_::LoopEnd end;
  int status = test_::Main(options.gameArgs, &end, [&options] {
    // The command line's difficulty, not the configuration's, and no
    // question about it unless the run plays a fresh install.
    if (!options.firstStart) {
      difficulty::Set(options.difficulty);
      first_choice::Skip();
    }
    if (options.view.Any()) preview::Start(options.view);
    if (options.play) StartMatch(options);
  });
  traceUpTo(options.traceSteps ? headless.StepsStarted() : headless.FramesStarted());
  if (headless.FramesStarted() > 0) writeTexts(headless.FramesStarted() - 1);
  if (texts) std::fclose(texts);
  if (headless.FramesStarted() > 0) writeDraws(headless.FramesStarted() - 1);
  if (draws) std::fclose(draws);
  Actor::DrawLog = nullptr;
  subs::DrawLog = nullptr;
  subs::LayerLog = nullptr;
  std::printf("{\"frames\":%lld,\"mode\":%d,\"actors\":%zu,\"outcome\":%d,\"match_time\":%.3f,"
              "\"life_start\":%.1f,\"life_end\":%.1f}\n",
              static_cast<long long>(headless.FramesStarted()), Actor::M->Mode, Actor::M->Actors.size(), decided,
              decidedAt >= 0 && startedAt >= 0 ? static_cast<double>(decidedAt - startedAt) : -1.0,
              static_cast<double>(lifeStart), static_cast<double>(lifeEnd));
  std::fflush(stdout);
  mother::Release();
  platform::Set(nullptr);
  return end == test_::LoopEnd::Frames ? 0 : status;
}
