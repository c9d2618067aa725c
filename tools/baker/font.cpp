// The game's one font sheet, "font/Fro_32.bmp": 16 x 16 cells of 32 pixels on
// a 512 x 512 greyscale picture whose values are coverage, the printable
// ASCII letters set in a bold monospaced sans on one baseline, each centred in its cell.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/baker/baker.h"
#include "tools/baker/canvas.h"
#include "tools/baker/text_render.h"

namespace bake {

namespace {

constexpr int kCell = 32;
constexpr int kSheet = 16 * kCell;
constexpr int kBaseline = 23;  // pixel rows from the top of a cell to the baseline
constexpr float kSize = 28;    // pixels per em: capitals 21 pixels tall
// The overlay sets letters a fixed 0.5 to 0.8 cells apart, mostly 0.6 (19.2
// pixels): a monospaced face fills that grid evenly, and anything wider than
// this is set narrower so that it does not run into its neighbours.
constexpr float kMaxInk = 18;

}  // namespace

void Font(const Out& out) {
  text::Face face(text::FontFile("DejaVuSansMono-Bold.ttf"));
  std::vector<uint8_t> sheet(static_cast<size_t>(kSheet) * kSheet, 0);
  for (int c = 33; c <= 126; c++) {  // the space (32) stays empty, like every unused cell
    const std::string letter(1, static_cast<char>(c));
    text::Style style;
    style.size = kSize;
    style.hinting = true;
    text::Box box = face.Measure(letter, style);
    while (box.Width() > kMaxInk && style.squeeze > 0.5f) {
      style.squeeze -= 0.02f;
      box = face.Measure(letter, style);
    }
    // Keep a clear pixel all round so the game's linear filtering does not
    // pick up the neighbouring cells; a high accent (`) moves down to fit.
    if (box.Height() > kCell - 2) throw std::runtime_error("letter '" + letter + "' is taller than its font cell");
    float baseline = kBaseline;
    if (box.top + baseline < 1) baseline = 1 - box.top;
    if (box.bottom + baseline > kCell - 1) baseline = kCell - 1 - box.bottom;
    canvas::Mask cell(kCell, kCell);
    face.Draw(&cell, letter, std::round((kCell - box.Width()) / 2 - box.left), baseline, style);

    const int cx = c % 16 * kCell, cy = c / 16 * kCell;  // row 0 at the top of the sheet
    for (int y = 1; y < kCell - 1; y++)
      for (int x = 1; x < kCell - 1; x++)
        sheet[static_cast<size_t>(cy + y) * kSheet + cx + x] =
            static_cast<uint8_t>(std::lround(cell.At(x, y) * 255));
  }
  out.Write("font/Fro_32.bmp", canvas::GreyBmp8(kSheet, kSheet, sheet));
}

}  // namespace bake
