// Images: BMP pictures and font sheets decoded into pixels and uploaded as
// one GL texture each. Pure black is the transparent colour of pictures.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <GL/gl.h>

struct Image {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;
  uint32_t TexSlot = 0;
  float CharSize = NAN;
};

namespace subs {
extern std::vector<GLuint> TexNames;
extern uint32_t Texs;

// Decoders; each returns false (and leaves no texture) for a file it refuses.
bool LoadTex(const std::string& fileName, Image* image);
bool LoadFont(const std::string& fileName, Image* image);
// The text between the first `first` and the next `last` after it.
std::string between(const std::string& text, const std::string& first, const std::string& last);
}  // namespace subs
