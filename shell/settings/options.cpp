// The options table, its reading from and writing into the configuration file.
#include "shell/settings/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "battle/difficulty.h"
#include "platform/files.h"
#include "platform/lines.h"
#include "core/sound_volume.h"
#include "render/render_scale.h"
#include "shell/settings/controls_file.h"
#include "shell/settings/ini.h"

namespace options {

namespace {

const std::vector<std::string> kTenths = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
const std::vector<std::string> kOffOn = {"Off", "On"};

std::set<std::string>& NamedKeys() {
  static std::set<std::string> named;
  return named;
}

// Written out whatever the file held before: all but a difficulty never chosen.
bool Written(const Option& o) { return std::string(o.Key) != "Difficulty" || Named(o.Key); }

}  // namespace

const std::vector<Option>& Table() {
  static const std::vector<Option> table = {
      // Half the mixer's full volume leaves it headroom when shots and
      // explosions sound at once (at full volume fire clips).
      {"SoundVolume", "Sound volume", kTenths, {}, 5},
      {"MusicVolume", "Music volume", kTenths, {}, 5},
      {"FullScreen", "Full screen", {"0", "1"}, kOffOn, 0},
      {"FrameCap", "Frame cap", {"0", "60", "120", "144"}, {"Off", "60", "120", "144"}, 2},
      {"Difficulty", "Difficulty", {"Easy", "Normal", "Hard"}, {}, 1},
      {"ShowFps", "Show FPS", {"0", "1"}, kOffOn, 1},
      {"Radar", "Radar", {"0", "1"}, kOffOn, 1},
      // The 3D view's share of the window's size; Auto follows the frame time.
      {"RenderScale", "3D scale", {"Auto", "1", "0.85", "0.75", "0.6", "0.5"},
       {"Auto", "100%", "85%", "75%", "60%", "50%"}, 0},
  };
  return table;
}

int Find(const std::string& key) {
  const auto& table = Table();
  for (size_t i = 0; i < table.size(); i++)
    if (key == table[i].Key) return static_cast<int>(i);
  return -1;
}

std::vector<int>& Chosen() {
  static std::vector<int> chosen = [] {
    std::vector<int> c;
    for (const Option& o : Table()) c.push_back(o.Default);
    return c;
  }();
  return chosen;
}

bool Named(const std::string& key) { return NamedKeys().count(key) != 0; }
void MarkNamed(const std::string& key) { NamedKeys().insert(key); }

void Reset() {
  NamedKeys().clear();
  const auto& table = Table();
  for (size_t i = 0; i < table.size(); i++) Chosen()[i] = table[i].Default;
}

const std::string& Text(const std::string& key) {
  static const std::string none;
  int row = Find(key);
  if (row < 0) return none;
  return Table()[static_cast<size_t>(row)].Values[static_cast<size_t>(Chosen()[static_cast<size_t>(row)])];
}

int Number(const std::string& key) {
  int value = 0;
  for (char c : Text(key)) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool Set(const std::string& key, const std::string& value) {
  int row = Find(key);
  if (row < 0) return false;
  const auto& values = Table()[static_cast<size_t>(row)].Values;
  for (size_t i = 0; i < values.size(); i++) {
    if (values[i] != value) continue;
    Chosen()[static_cast<size_t>(row)] = static_cast<int>(i);
    MarkNamed(key);
    return true;
  }
  return false;
}

void Load(const Ini& ini) {
  Reset();
  controls_file::Load(ini);
  if (const Ini::Section* global = ini.Find("Global")) {
    // Global's own reader has already checked it; only the lowest bit counts.
    auto full = global->find("FullScreen");
    if (full != global->end() && !full->second.empty())
      Set("FullScreen", ((full->second.back() - '0') & 1) ? "1" : "0");
  }
  const Ini::Section* section = ini.Find("Options");
  if (!section) return;
  for (const Option& o : Table()) {
    if (std::string(o.Key) == "FullScreen") continue;
    auto pair = section->find(o.Key);
    if (pair == section->end()) continue;
    MarkNamed(o.Key);
    if (Set(o.Key, pair->second)) continue;
    int line = ini.Line("Options", o.Key);
    std::fprintf(stderr, "wobble-racer: %s line %d: Options %s=%s is not a value it takes; using %s\n",
                 FileName().c_str(), line, o.Key, text::Quoted(pair->second).c_str(),
                 o.Values[static_cast<size_t>(o.Default)].c_str());
    std::fflush(stderr);
  }
}

std::string Rewrite(const std::string& text) {
  // Lines end as the file's first line does.
  std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string out, section, others;
  for (const std::string& line : text::SplitLines(text)) {
    if (!line.empty() && line.front() == '[' && line.back() == ']') section = line;
    if (section == "[Options]") {
      // The table's keys are written anew below; any other line of the
      // section (a setting this screen does not show) is kept.
      if (line == section || Find(line.substr(0, line.find('='))) >= 0) continue;
      others += line + eol;
      continue;
    }
    if (section == "[Global]" && line.rfind("FullScreen=", 0) == 0) {
      out += "FullScreen=" + Text("FullScreen") + eol;
      continue;
    }
    out += line + eol;
  }
  out += "[Options]" + eol;
  for (const Option& o : Table()) {
    if (std::string(o.Key) == "FullScreen" || !Written(o)) continue;
    out += std::string(o.Key) + "=" + Text(o.Key) + eol;
  }
  return out + others;
}

bool Save(const std::string& fileName, std::string* why) {
  std::string text, reason;
  auto fail = [&](const std::string& r) {
    if (why) *why = r;
    return false;
  };
  if (!files::ReadNamed(fileName, files::kSettings, &text, &reason)) return fail(reason);
  std::string rewritten = controls_file::Rewrite(Rewrite(text));
  // A file the next start would refuse is never written.
  if (rewritten.size() > files::kSettings.bytes)
    return fail("it would grow past the " + std::to_string(files::kSettings.bytes / files::kMiB) +
                " MB the game reads");
  if (!files::ReplaceWhole(fileName, rewritten)) return fail(std::strerror(errno));
  return true;
}

std::string& FileName() {
  static std::string name = "WR.ini";
  return name;
}

void Apply() {
  sound_volume::Set(Number("SoundVolume"), Number("MusicVolume"));
  difficulty::Level level = difficulty::Normal;
  difficulty::Parse(Text("Difficulty"), &level);
  difficulty::Set(level);
  // Auto, or the fixed scale's place among the steps (the rows follow them).
  int row = Find("RenderScale");
  render_scale::Choose(Chosen()[static_cast<size_t>(row)] - 1);
}

}  // namespace options
