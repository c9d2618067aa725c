// The baker's text: FreeType setting lines into coverage masks.
#include "tools/baker/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace text {

// Sets single lines of text through FreeType, either to measure their ink or to add them to a
// coverage mask. Measuring and drawing share one layout routine that hands each rendered letter to
// a callback, so both see the same pixels. Centring and size fitting are built on those two. The
// FreeType face holds the current size and transform, so every layout sets them afresh, and a Face
// should not be used from two threads at once.
std::string FontFile(const std::string& name) { return std::string(WR_BAKE_FONT_DIR) + "/" + name; }

struct Face::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  // Calls sink(bitmap, left, top) for every letter of the line, the bitmap's
  // top-left at whole pixel (left, top) relative to the pen's start on the
  // baseline; returns the advance.
  template <typename Sink>
  float Layout(const std::string& line, float x, float baseline, const Style& style, Sink sink) const {
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: size 12.5 is
    // passed as 800.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64)), 72, 72);
    const FT_Int32 flags = FT_LOAD_RENDER | (style.hinting ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    float pen = x;
    FT_UInt previous = 0;
    for (size_t i = 0; i < line.size(); i++) {
      const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(line[i]));
      // Kerning needs a known letter on both sides, so it is skipped for the first letter and next
      // to a missing glyph. It shrinks with `squeeze` as the letters do.
      if (previous && glyph && FT_HAS_KERNING(face)) {
        FT_Vector kern;
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0)
          pen += kern.x / 64.0f * style.squeeze;
      }
      const float y = baseline - (style.rise ? style.rise(i) : 0.0f);
      // The whole pixels place the bitmap and the fraction goes to FreeType, which renders the
      // letter shifted by it: a pen at 10.25 gives px 10 and a delta of 16/64. The y fraction is
      // negated because FreeType's y runs up.
      const float px = std::floor(pen), py = std::floor(y);
      FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - px) * 64)),
                      static_cast<FT_Pos>(std::lround(-(y - py) * 64))};
      // Turn after lean and squeeze; FreeType's y runs up.
      const float a = style.turn ? style.turn(i) : 0.0f, cs = std::cos(a), sn = std::sin(a);
      auto fixed = [](float v) { return static_cast<FT_Fixed>(std::lround(v * 65536)); };
      // With no turn, squeeze 1 and slant 0.2, a point 10 pixels up moves 2 pixels right.
      FT_Matrix matrix{fixed(cs * style.squeeze), fixed(cs * style.slant - sn), fixed(sn * style.squeeze),
                       fixed(sn * style.slant + cs)};
      FT_Set_Transform(face, &matrix, &delta);
      if (FT_Load_Glyph(face, glyph, flags) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        sink(slot->bitmap, static_cast<int>(px) + slot->bitmap_left, static_cast<int>(py) - slot->bitmap_top);
        // FreeType puts the advance through the matrix too, so squeeze is already in it; tracking
        // is added unscaled. A letter that fails to load leaves the pen where it is.
        pen += slot->advance.x / 64.0f + style.tracking;
      }
      previous = glyph;
    }
    // The transform stays on the face until it is replaced, so it is cleared for whatever loads a
    // glyph next.
    FT_Set_Transform(face, nullptr, nullptr);
    return pen - x;
  }
};

Face::Face(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("cannot start FreeType");
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(impl_->library);
    throw std::runtime_error("cannot open font " + path);
  }
}

Face::~Face() {
  // The face goes first, because closing the library also destroys its faces.
  FT_Done_Face(impl_->face);
  FT_Done_FreeType(impl_->library);
}

Box Face::Measure(const std::string& line, const Style& style) const {
  Box box;
  bool any = false;
  box.advance = impl_->Layout(line, 0, 0, style, [&](const FT_Bitmap& b, int left, int top) {
    for (unsigned r = 0; r < b.rows; r++)
      for (unsigned c = 0; c < b.width; c++) {
        // Rows are found through `pitch`, since it may differ from the width. Even the faintest
        // coverage counts as ink.
        if (b.buffer[static_cast<int>(r) * b.pitch + static_cast<int>(c)] == 0) continue;
        const float x = static_cast<float>(left + static_cast<int>(c));
        const float y = static_cast<float>(top + static_cast<int>(r));
        // The first inked pixel replaces the zero box; otherwise ink starting at x = 3 would still
        // report left 0.
        if (!any) {
          box.left = x;
          box.right = x + 1;
          box.top = y;
          box.bottom = y + 1;
          any = true;
        }
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
      }
  });
  return box;
}

void Face::Draw(canvas::Mask* mask, const std::string& line, float x, float baseline, const Style& style) const {
  impl_->Layout(line, x, baseline, style, [&](const FT_Bitmap& b, int left, int top) {
    for (unsigned r = 0; r < b.rows; r++)
      for (unsigned c = 0; c < b.width; c++) {
        const int mx = left + static_cast<int>(c), my = top + static_cast<int>(r);
        if (mx < 0 || my < 0 || mx >= mask->width || my >= mask->height) continue;
        const float v = b.buffer[static_cast<int>(r) * b.pitch + static_cast<int>(c)] / 255.0f;
        float& m = (*mask)(mx, my);
        // Coverage combines without passing 1: two halves give 0.75, so overlapping letters do not
        // clip.
        m = 1 - (1 - m) * (1 - v);
      }
  });
}

canvas::Mask Face::Centered(int w, int h, const std::string& line, float cx, float cy, const Style& style) const {
  canvas::Mask mask(w, h);
  const Box box = Measure(line, style);
  // Whole-pixel positions keep the fractions Measure had at the origin, so the letters render
  // alike and the measured box still holds.
  Draw(&mask, line, std::round(cx - (box.left + box.right) / 2), std::round(cy - (box.top + box.bottom) / 2), style);
  return mask;
}

float Face::FitSize(const std::string& line, float width, Style style) const {
  const float wanted = style.size;
  const Box box = Measure(line, style);
  if (box.Width() <= width) return wanted;
  // Scales in proportion first: size 40 with 200 pixels of ink for a width of 150 tries 30. The
  // stepping below stops once the size is 1 or less, even if the line is still too wide.
  style.size = wanted * width / box.Width();
  // Hinting and rounding do not scale exactly: step down until it fits.
  while (style.size > 1 && Measure(line, style).Width() > width) style.size -= 0.5f;
  return style.size;
}

}  // namespace text
