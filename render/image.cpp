// BMP pictures and font sheets: decoding into Image pixels, the one GL
// texture each gets, and the glyph cell size read from a font's file name.
// A file of a shape the game cannot read is refused before anything is
// allocated or uploaded, so a bad file reads nothing outside itself.
#include "render/image.h"

#include "platform/files.h"
#include "math/bytes.h"

namespace subs {

std::vector<GLuint> TexNames;
uint32_t Texs = 0;

namespace {

constexpr size_t kHeader = 54;
constexpr size_t kPixels8 = 1078;  // header + 256 palette entries of 4 bytes
constexpr uint32_t kMaxSide = 8192;

struct Shape {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0;
};

// The header of a picture whose rows the game can take unpadded; false for
// a short file, an empty or absurd size, or a width rows would be padded at.
bool ReadShape(const std::string& file, Shape* shape) {
  if (file.size() < kHeader) return false;
  shape->width = bytes::U32(file, 18);
  shape->height = bytes::U32(file, 22);
  shape->bits = bytes::U16(file, 28);
  if (shape->width == 0 || shape->height == 0) return false;
  if (shape->width > kMaxSide || shape->height > kMaxSide) return false;
  return shape->width % 4 == 0;
}

size_t PixelCount(const Shape& shape) {
  return static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
}

// A new texture name holding the pixels, with linear filters; its slot is
// the number of images loaded before it.
void Upload(Image* image, GLint components, GLenum format) {
  GLuint name = 0;
  glGenTextures(1, &name);
  TexNames.push_back(name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, components, static_cast<GLsizei>(image->Width),
               static_cast<GLsizei>(image->Height), 0, format, GL_UNSIGNED_BYTE,
               image->Pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  image->TexSlot = Texs;
  Texs++;
}

// The leading decimal digits of the text; 0 when it starts with none.
float LeadingNumber(const std::string& text) {
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Past a billion the cell is absurd anyway; stop growing rather than overflow.
    if (value < 1e9) value = value * 10 + (c - '0');
  }
  return static_cast<float>(value);
}

}  // namespace

bool LoadTex(const std::string& fileName, Image* image) {
  std::string file;
  if (!files::ReadNamed(fileName, files::kPicture, &file)) return false;
  Shape shape;
  if (!ReadShape(file, &shape)) return false;
  size_t count = PixelCount(shape);
  if (shape.bits == 8) {
    if (file.size() < kPixels8 + count) return false;
  } else if (shape.bits == 24) {
    if (file.size() < kHeader + count * 3) return false;
  } else {
    return false;
  }

  std::vector<uint8_t> pixels(count * 4);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
  for (size_t i = 0; i < count; i++) {
    const uint8_t* bgr = shape.bits == 8 ? bytes + kHeader + 4 * size_t{bytes[kPixels8 + i]}
                                         : bytes + kHeader + 3 * i;
    uint8_t* out = &pixels[i * 4];
    out[0] = bgr[2];
    out[1] = bgr[1];
    out[2] = bgr[0];
    // Pure black is the see-through colour of every picture.
    out[3] = (out[0] | out[1] | out[2]) ? 255 : 0;
  }

  image->Width = shape.width;
  image->Height = shape.height;
  image->Pixels = std::move(pixels);
  Upload(image, 4, GL_RGBA);
  return true;
}

bool LoadFont(const std::string& fileName, Image* image) {
  std::string file;
  if (!files::ReadNamed(fileName, files::kPicture, &file)) return false;
  Shape shape;
  if (!ReadShape(file, &shape) || shape.bits != 8) return false;
  size_t count = PixelCount(shape);
  if (file.size() < kPixels8 + count) return false;

  // Each index is the glyph's coverage; the colour comes at draw time.
  std::vector<uint8_t> pixels(count * 2);
  for (size_t i = 0; i < count; i++) {
    pixels[i * 2] = 255;
    pixels[i * 2 + 1] = static_cast<uint8_t>(file[kPixels8 + i]);
  }

  image->Width = shape.width;
  image->Height = shape.height;
  image->Pixels = std::move(pixels);
  image->CharSize = LeadingNumber(between(fileName, "_", ".bmp"));
  Upload(image, 2, GL_LUMINANCE_ALPHA);
  return true;
}

std::string between(const std::string& text, const std::string& first, const std::string& last) {
  size_t start = text.find(first);
  if (start == std::string::npos) return {};
  start += first.size();
  size_t end = text.find(last, start);
  if (end == std::string::npos) return {};
  return text.substr(start, end - start);
}

}  // namespace subs
