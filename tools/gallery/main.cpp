// wobble-gallery: lays 24-bit screenshots side by side on one contact sheet,
// each labelled with its name in the game's own font.
// Usage: wobble-gallery FONT_SHEET OUT.bmp COLUMNS NAME=SHOT.bmp...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "render/bmp.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes a pixel
};

// Assembles four bytes, lowest first. The cast to uint8_t comes before widening because a signed
// char of 0x80 or more would otherwise smear ones over the higher bytes. There is no bounds check,
// so callers test the size of b first.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// Fills out only once every check has passed; on false it is left untouched.
bool Read24(const std::string& path, Picture* out) {
  std::string b;
  if (!files::ReadWhole(path, &b) || b.size() < 54 || b[28] != 24) return false;
  int w = static_cast<int>(U32(b, 18)), h = static_cast<int>(U32(b, 22));
  int stride = bmp::Stride24(w);
  // A BMP stored top row first has a negative height, so it is rejected here too. The size test
  // covers every full row, which keeps the unchecked indexing in the loops below inside b.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || b.size() < 54 + static_cast<size_t>(stride) * h) return false;
  out->w = w;
  out->h = h;
  out->rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // File rows run bottom to top and pixels blue first, so both are reversed: with h = 2, row y
      // = 0 comes from stored row 1.
      size_t src = 54 + static_cast<size_t>(h - 1 - y) * stride + x * 3;
      size_t dst = (static_cast<size_t>(y) * w + x) * 3;
      out->rgb[dst] = static_cast<uint8_t>(b[src + 2]);
      out->rgb[dst + 1] = static_cast<uint8_t>(b[src + 1]);
      out->rgb[dst + 2] = static_cast<uint8_t>(b[src]);
    }
  return true;
}

// The game's font sheet: 8-bit coverage, 16 x 16 cells of `cell` pixels.
struct Font {
  int w = 0, h = 0, cell = 32;
  std::string bytes;
  // The character code picks the cell: 'A' is 65, so column 1, row 4, starting at pixel (32, 128)
  // with 32-pixel cells. Anything outside the sheet or past the end of the data counts as blank.
  int Coverage(unsigned char c, int x, int y) const {  // x, y from the cell's top-left
    int px = (c % 16) * cell + x, py = (c / 16) * cell + y;
    if (px >= w || py >= h) return 0;
    // Rows are stored bottom first and taken as exactly w bytes apart, so w has to be a multiple
    // of four, BMP's row alignment.
    size_t at = 1078 + static_cast<size_t>(h - 1 - py) * w + px;
    return at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
  }
};

void Label(Picture& sheet, const Font& font, const std::string& text, int left, int top, int size) {
  if (font.bytes.empty()) return;
  // Letters step by less than their cell width: at size 18 the step is 12, so neighbouring cells
  // overlap by 6 pixels. Skipping zero coverage below keeps a blank margin from touching the
  // previous letter.
  int advance = size * 7 / 10;
  for (size_t i = 0; i < text.size(); i++)
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        int c = font.Coverage(static_cast<unsigned char>(text[i]), x * font.cell / size, y * font.cell / size);
        int sx = left + static_cast<int>(i) * advance + x, sy = top + y;
        if (c == 0 || sx < 0 || sy < 0 || sx >= sheet.w || sy >= sheet.h) continue;
        uint8_t* p = &sheet.rgb[(static_cast<size_t>(sy) * sheet.w + sx) * 3];
        // Blends towards white by coverage: a background of 24 with c = 128 becomes 139.
        for (int k = 0; k < 3; k++) p[k] = static_cast<uint8_t>((p[k] * (255 - c) + 255 * c) / 255);
      }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: wobble-gallery FONT_SHEET OUT.bmp COLUMNS NAME=SHOT.bmp...\n");
    return 2;
  }
  Font font;
  // The font is optional: if it can't be read or is too short, w and h stay 0, Coverage gives 0
  // throughout and the sheet comes out without labels.
  if (files::ReadWhole(argv[1], &font.bytes) && font.bytes.size() > 1078) {
    font.w = static_cast<int>(U32(font.bytes, 18));
    font.h = static_cast<int>(U32(font.bytes, 22));
  }
  int columns = std::atoi(argv[3]);
  if (columns <= 0) columns = 4;
  std::vector<std::pair<std::string, Picture>> shots;
  int cellW = 0, cellH = 0;
  for (int i = 4; i < argc; i++) {
    std::string arg = argv[i];
    // Splits at the first '=', so a path may contain one but a name can't.
    size_t eq = arg.find('=');
    Picture p;
    if (eq == std::string::npos || !Read24(arg.substr(eq + 1), &p)) {
      std::fprintf(stderr, "wobble-gallery: skipping %s\n", arg.c_str());
      continue;
    }
    // Every cell takes the largest width and height among the shots; smaller ones sit at its top
    // left.
    cellW = std::max(cellW, p.w);
    cellH = std::max(cellH, p.h);
    shots.emplace_back(arg.substr(0, eq), std::move(p));
  }
  if (shots.empty()) return 1;
  const int labelSize = 20, gap = 8;
  // Rounds up: 5 shots in 4 columns need 2 rows.
  int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  Picture sheet;
  // Rounds the width up to a multiple of four pixels, so 335 becomes 336 and a row of 3-byte
  // pixels needs no padding.
  sheet.w = (columns * (cellW + gap) + gap + 3) / 4 * 4;
  sheet.h = rows * (cellH + labelSize + gap) + gap;
  sheet.rgb.assign(static_cast<size_t>(sheet.w) * sheet.h * 3, 24);
  for (size_t i = 0; i < shots.size(); i++) {
    int left = gap + static_cast<int>(i % columns) * (cellW + gap);
    int top = gap + static_cast<int>(i / columns) * (cellH + labelSize + gap);
    const Picture& p = shots[i].second;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++)
        for (int k = 0; k < 3; k++)
          sheet.rgb[(static_cast<size_t>(top + labelSize + y) * sheet.w + left + x) * 3 + k] =
              p.rgb[(static_cast<size_t>(y) * p.w + x) * 3 + k];
    Label(sheet, font, shots[i].first, left, top, labelSize - 2);
  }
  // Bottom row first, as BMP stores it.
  int stride = bmp::Stride24(sheet.w);
  std::vector<uint8_t> rows24(static_cast<size_t>(stride) * sheet.h);
  for (int y = 0; y < sheet.h; y++)
    std::copy_n(&sheet.rgb[static_cast<size_t>(sheet.h - 1 - y) * sheet.w * 3], sheet.w * 3,
                &rows24[static_cast<size_t>(y) * stride]);
  if (!files::WriteWhole(argv[2], bmp::Encode24(sheet.w, sheet.h, rows24))) return 1;
  return 0;
}
