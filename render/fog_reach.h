// Linear fog leaves a surface as it is up to the fog's start distance, so
// whatever lies wholly nearer than that is drawn with GL's fog switched off:
// the same pixels, for less of the rasterizer's work on each (on software GL
// the fog's blend is about a quarter of a textured floor pixel's cost).
// A box is judged by its farthest corner's distance from the eye, which no
// point inside it exceeds, whichever distance the GL fogs by (the eye's
// depth or the straight line).
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"

namespace fog_reach {

// Off: the fog stays on for everything, as it did before (for the tests and
// benchmarks that compare the two).
void SetUsed(bool used);

// A box, and whether one of its corners is not a number (then it is
// always fogged).
struct Box {
  float Lo[3] = {0, 0, 0}, Hi[3] = {0, 0, 0};
  bool Anywhere = false;
  void Add(const Vector& v, bool first);
};
// A part's triangles by square cells of the ground (X and Z, a triangle in
// the cell of its first corner), each cell with its box, so that a level's
// near cells draw without fog; the index is read in runs of triangles in one
// cell, in its own order, so that triangles at the same depth keep the order
// they are drawn in.
struct Cells {
  struct Run {
    uint32_t Begin = 0, End = 0;  // in the index
    uint32_t Cell = 0;
  };
  std::vector<Box> List;
  std::vector<Run> Runs;
  Box Bounds;  // every cell's
};
// The cells of `size` units for the triangles of the index over the corners.
Cells MakeCells(const std::vector<Vector>& corners, const std::vector<uint32_t>& indices, float size);

// GL's fog switched off for what is drawn next while it cannot reach it, and
// back on as found; the destructor leaves the fog as it was.
class Switch {
 public:
  Switch();
  ~Switch();
  Switch(const Switch&) = delete;
  Switch& operator=(const Switch&) = delete;
  // Reads the modelview matrix set now, for the boxes judged after.
  void Look();
  // Whether the view's fog is on and may change a pixel of the box.
  bool Reaches(const Box& box) const;
  // Before a draw: the fog on when it reaches the box, else off.
  void For(const Box& box);
  void Full();  // the fog as found
  void Near();  // no fog
  // The index split into the triangles the fog cannot reach and the rest,
  // each in the index's order (the lists are emptied first); false, with
  // the lists empty, when every cell is reached.
  bool Split(const Cells& cells, const std::vector<uint32_t>& indices, std::vector<uint32_t>& nearer,
             std::vector<uint32_t>& rest) const;

 private:
  bool on_ = false;    // as found
  bool now_ = false;   // as set
  float reach_ = -1;   // how far the fog leaves things alone; below 0, nowhere
  float view_[16] = {};
};

}  // namespace fog_reach
