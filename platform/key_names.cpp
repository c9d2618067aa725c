// Key names.
#include "platform/key_names.h"

#include <cctype>

#include "platform/keys.h"
#include "platform/platform.h"

namespace platform::key {

namespace {

// Turns key codes into names for display and back again. Name tries the table first, then works
// out letters, digits, keypad digits and function keys from their code ranges, and falls back on
// "Key N", so no code is left without a name. FromName has no table of its own but compares
// against what Name gives for one code after another, so a change to Name carries over to it.
struct Named {
  int code;
  const char* name;
};

constexpr Named kNames[] = {
    {Backspace, "Backspace"}, {9, "Tab"},          {Return, "Return"},     {Pause, "Pause"},
    {Escape, "Escape"},       {Space, "Space"},    {Up, "Up"},             {Down, "Down"},
    {Right, "Right"},         {Left, "Left"},      {PadEnter, "Pad Enter"}, {127, "Delete"},
    {277, "Insert"},          {278, "Home"},       {279, "End"},           {280, "Page Up"},
    {281, "Page Down"},       {301, "Caps Lock"},  {303, "Right Shift"},   {304, "Left Shift"},
    {305, "Right Ctrl"},      {306, "Left Ctrl"},  {307, "Right Alt"},     {308, "Left Alt"},
    {',', ","},               {'.', "."},          {'/', "/"},             {';', ";"},
    {'\'', "'"},              {'[', "["},          {']', "]"},             {'-', "-"},
    {'=', "="},               {'\\', "\\"},        {'`', "`"},
};

}  // namespace

std::string Name(int code) {
  for (const Named& n : kNames)
    if (n.code == code) return n.name;
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(std::toupper(code)));
  if (code >= Pad0 && code <= Pad0 + 9) return "Pad " + std::to_string(code - Pad0);
  // F1 is 282, so code 286 gives 286 - 282 + 1, "F5".
  if (code >= F1 && code <= F1 + 14) return "F" + std::to_string(code - F1 + 1);
  return "Key " + std::to_string(code);
}

bool FromName(const std::string& name, int* code) {
  for (int c = 1; c < static_cast<int>(kKeyCount); c++) {
    std::string n = Name(c);
    // Equal sizes keep the index i below within name as well as n.
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; i++)
      same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (!same) continue;
    *code = c;
    return true;
  }
  return false;
}

}  // namespace platform::key
