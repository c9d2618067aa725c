// libFuzzer target for the headless runner's key scripts: the bytes as a
// script, parsed as the runner parses --keys. A script that parses must
// give only keys, pad buttons, axes and d-pad positions the game has, and
// the same events again when written back out in the script's own form;
// the events then drive the off-screen keyboard and pad for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "platform/platform.h"

namespace {

using platform::KeyEvent;

std::string Hat(int bits) {
  if (bits == 0) return "centre";
  std::string out;
  const std::pair<int, const char*> names[] = {{platform::kHatUp, "up"}, {platform::kHatDown, "down"},
                                               {platform::kHatLeft, "left"}, {platform::kHatRight, "right"}};
  for (const auto& [bit, name] : names)
    if (bits & bit) out += (out.empty() ? "" : "+") + std::string(name);
  return out;
}

std::string Written(const std::vector<KeyEvent>& events) {
  std::string out;
  for (const KeyEvent& e : events) {
    out += std::to_string(e.frame);
    switch (e.kind) {
      case KeyEvent::Quit:
        out += " quit";
        break;
      case KeyEvent::Down:
      case KeyEvent::Up:
        out += e.kind == KeyEvent::Down ? " down " : " up ";
        // Codes below 10 need their leading zero, or they read as digit keys.
        out += (e.key < 10 ? "0" : "") + std::to_string(e.key);
        break;
      case KeyEvent::PadButton:
        out += " pad button " + std::to_string(e.index) + (e.value ? " down" : " up");
        break;
      case KeyEvent::PadAxis:
        out += " pad axis " + std::to_string(e.index) + " " + std::to_string(e.value);
        break;
      case KeyEvent::PadHat:
        out += " pad hat " + Hat(e.value);
        break;
    }
    out += "\n";
  }
  return out;
}

// What each kind of event carries.
bool Same(const KeyEvent& a, const KeyEvent& b) {
  if (a.frame != b.frame || a.kind != b.kind) return false;
  switch (a.kind) {
    case KeyEvent::Quit: return true;
    case KeyEvent::Down:
    case KeyEvent::Up: return a.key == b.key;
    case KeyEvent::PadButton:
    case KeyEvent::PadAxis: return a.index == b.index && a.value == b.value;
    case KeyEvent::PadHat: return a.value == b.value;
  }
  return false;
}

bool InRange(const KeyEvent& e) {
  if (e.frame < 0) return false;
  switch (e.kind) {
    case KeyEvent::Quit: return true;
    case KeyEvent::Down:
    case KeyEvent::Up: return e.key >= 0 && e.key < platform::kKeyCount;
    case KeyEvent::PadButton: return e.index >= 0 && e.index < 32 && (e.value == 0 || e.value == 1);
    case KeyEvent::PadAxis: return e.index >= 0 && e.index < 16 && e.value >= -32768 && e.value <= 32767;
    case KeyEvent::PadHat: return e.value >= 0 && e.value <= 15;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<KeyEvent> events;
  std::string error;
  if (!platform::ParseKeyScript(text, &events, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  for (const KeyEvent& e : events)
    if (!InRange(e)) __builtin_trap();
  std::vector<KeyEvent> again;
  if (!platform::ParseKeyScript(Written(events), &again, nullptr) || again.size() != events.size())
    __builtin_trap();
  for (size_t i = 0; i < events.size(); i++)
    if (!Same(events[i], again[i])) __builtin_trap();

  platform::HeadlessPlatform os(16);
  os.SetScript(events);
  for (int frame = 0; frame < 16; frame++) {
    os.BeginFrame();
    int type = 0;
    while (os.PollEvent(&type)) {
    }
  }
  return 0;
}
