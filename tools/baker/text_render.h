// The baker's text: a line of text set with FreeType from one of the system's
// TrueType fonts into a coverage mask, and measured before it is set. Used
// for the pictures' lettering and for the font sheet; only at bake time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tools/baker/canvas.h"

namespace text {

// How a line is set.
struct Style {
  float size = 32;       // pixels per em
  float tracking = 0;    // extra pixels after every letter
  float slant = 0;       // lean: x shift per pixel of height (0.2 is a strong italic)
  float squeeze = 1;     // horizontal scale of the letters (below 1 is narrower)
  bool hinting = false;  // light hinting: crisper small text on whole-pixel baselines
  // Raises letter i by rise(i) pixels (negative lowers it); none when empty.
  std::function<float(size_t index)> rise;
  // Turns letter i by turn(i) radians, anticlockwise, about its pen position.
  std::function<float(size_t index)> turn;
};

// The ink of a line relative to the pen's start on the baseline, y down:
// left/right/top/bottom of the pixels it covers (top < 0 above the baseline),
// and the pen's advance. An empty line has an empty box (left == right).
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0, advance = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

// The full path of a font file in the system's font folder.
std::string FontFile(const std::string& name);

class Face {
 public:
  // Opens a TrueType file; throws std::runtime_error when it cannot.
  explicit Face(const std::string& path);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  Box Measure(const std::string& line, const Style& style) const;
  // Sets the line into the mask with the pen starting at (x, baseline);
  // coverage combines with what the mask holds.
  void Draw(canvas::Mask* mask, const std::string& line, float x, float baseline, const Style& style) const;
  // A w x h mask holding the line with the centre of its ink at (cx, cy).
  canvas::Mask Centered(int w, int h, const std::string& line, float cx, float cy, const Style& style) const;
  // The largest size, at most `size`, at which the line's ink is no wider than width.
  float FitSize(const std::string& line, float width, Style style) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace text
