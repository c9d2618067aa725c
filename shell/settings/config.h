// The six settings of the configuration file's section Global, converted
// strictly from their text: no blanks, no empty values, 32-bit range.
#pragma once

#include <cstdint>
#include <string>

class Ini;

namespace config {

struct Settings {
  int32_t Width = 640;
  int32_t Height = 480;
  int32_t FullScreen = 0;
  int32_t AntiAlias = 0;
  uint32_t ReceivePort = 8228;
  uint32_t SendPort = 8228;
};

// An optional "+" or "-" and decimal digits, within int32.
bool ParseSigned(const std::string& text, int32_t* out);
// Decimal digits only, within uint32.
bool ParseUnsigned(const std::string& text, uint32_t* out);

// The window sizes the game opens: from a small window to an 8K screen.
inline constexpr int32_t kMinWidth = 320, kMaxWidth = 7680;
inline constexpr int32_t kMinHeight = 240, kMaxHeight = 4320;

// Reads the six values from section Global, in the order Width, Height,
// FullScreen, AntiAlias, ReceivePort, SendPort. Throws std::runtime_error
// for a missing section or key, a value that is not a whole number, a
// window side out of range or a port that is none; the message names the
// file, the line and the key, and shows the value cut short and with its
// control bytes written out.
Settings Read(const Ini& ini, const std::string& fileName);

}  // namespace config
