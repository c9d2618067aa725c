// Small files made in tests: 24-bit pictures and square-wave WAV sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/bmp.h"

struct Rgb {
  uint8_t r, g, b;
};

// A 24-bit picture whose pixel (x, y), counted from the bottom-left, is colour(x, y).
inline std::string Picture24(int w, int h, const std::function<Rgb(int, int)>& colour) {
  std::vector<uint8_t> rows(static_cast<size_t>(bmp::Stride24(w)) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      Rgb c = colour(x, y);
      uint8_t* p = &rows[static_cast<size_t>(y) * bmp::Stride24(w) + x * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return bmp::Encode24(w, h, rows);
}

// A mono 16-bit PCM RIFF/WAVE file of a square wave at 22050 Hz.
inline std::string SquareWav(int samples) {
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  std::string data;
  for (int i = 0; i < samples; i++) data += u16(static_cast<uint16_t>(i % 50 < 25 ? 3000 : -3000));
  uint32_t size = static_cast<uint32_t>(data.size());
  return "RIFF" + u32(36 + size) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
         u16(2) + u16(16) + "data" + u32(size) + data;
}
