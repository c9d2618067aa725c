// The key codes the game reads, named once. They are SDL 1.2's key codes,
// which index the key state (platform::kKeyCount entries); letters and digits
// are their lower-case ASCII codes.
#pragma once

namespace platform::key {

constexpr int Backspace = 8;
constexpr int Return = 13;
constexpr int Pause = 19;  // the Pause key, and the pad's Start
constexpr int Escape = 27;
constexpr int Space = ' ';
constexpr int Digit0 = '0';  // Digit0 + d is the digit d on the main keys
constexpr int A = 'a', C = 'c', D = 'd', F = 'f', G = 'g', H = 'h';
constexpr int O = 'o', P = 'p', S = 's', W = 'w', X = 'x', Z = 'z';
constexpr int Pad0 = 256;  // Pad0 + d is the digit d on the keypad
constexpr int PadEnter = 271;
constexpr int Up = 273, Down = 274, Right = 275, Left = 276;
constexpr int F1 = 282;
constexpr int F12 = 293;  // F1 + n - 1 is the key Fn, up to F15

}  // namespace platform::key
