// Fog switched off where its start leaves the picture as it is.
#include "render/fog_reach.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace fog_reach {

namespace {
// Works out, box by box, whether linear fog can change what is drawn, and turns GL_FOG off where
// it cannot. MakeCells gathers triangles into boxed ground cells; a Switch reads the fog settings
// once when made, and For and Split judge boxes against that reading. Look must run again after
// the modelview matrix changes, or boxes are measured from the old eye. Split calls share
// g_reached, so two must not overlap.
bool g_used = true;
// Whether the fog reaches each cell, kept between draws so that splitting
// the level does not allocate a frame.
std::vector<uint8_t> g_reached;
}  // namespace

void SetUsed(bool used) { g_used = used; }

void Box::Add(const Vector& v, bool first) {
  const float p[3] = {v.X, v.Y, v.Z};
  for (int d = 0; d < 3; d++) {
    if (!std::isfinite(p[d])) Anywhere = true;
    Lo[d] = first ? p[d] : std::min(Lo[d], p[d]);
    Hi[d] = first ? p[d] : std::max(Hi[d], p[d]);
  }
}

Cells MakeCells(const std::vector<Vector>& corners, const std::vector<uint32_t>& indices, float size) {
  Cells out;
  std::map<std::pair<int64_t, int64_t>, uint32_t> cells;
  // Floor rather than a plain cast keeps the cells either side of zero apart: with size 100, -50
  // falls in cell -1 and 50 in cell 0. A non-finite coordinate has no valid cast, so it goes to
  // cell 0.
  auto cellOf = [size](float f) { return std::isfinite(f) ? static_cast<int64_t>(std::floor(f / size)) : 0; };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= corners.size()) continue;
    const Vector& a = corners[indices[i]];
    auto [at, added] = cells.try_emplace({cellOf(a.X), cellOf(a.Z)}, static_cast<uint32_t>(out.List.size()));
    if (added) out.List.emplace_back();
    Box& box = out.List[at->second];
    for (size_t k = 0; k < 3; k++) {
      box.Add(corners[indices[i + k]], added && k == 0);
      out.Bounds.Add(corners[indices[i + k]], out.Runs.empty() && k == 0);
    }
    auto begin = static_cast<uint32_t>(i);
    // Triangles in cells A, A, B, A give the runs 0-6, 6-9 and 9-12. A skipped triangle also ends
    // a run, so its indices are never copied by Split.
    if (out.Runs.empty() || out.Runs.back().Cell != at->second || out.Runs.back().End != begin)
      out.Runs.push_back({begin, begin + 3, at->second});
    else
      out.Runs.back().End = begin + 3;
  }
  return out;
}

Switch::Switch() : on_(glIsEnabled(GL_FOG) == GL_TRUE), now_(on_) {
  if (!on_) return;
  GLint mode = 0, source = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  glGetIntegerv(GL_FOG_COORDINATE_SOURCE, &source);
  GLfloat start = 0, end = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  // Only linear fog by depth leaves anything untouched: up to its start,
  // less a little for the rounding of the fog's own sums.
  if (g_used && mode == GL_LINEAR && source == GL_FRAGMENT_DEPTH && end > start && start > 0) reach_ = start * 0.99f - 1;
  // A start of 1000 gives a reach of 989; a start of 1 gives -0.01, which counts as none.
  Look();
}

Switch::~Switch() { Full(); }

void Switch::Look() {
  if (reach_ > 0) glGetFloatv(GL_MODELVIEW_MATRIX, view_);
}

bool Switch::Reaches(const Box& box) const {
  if (!on_) return false;
  if (reach_ <= 0 || box.Anywhere) return true;
  const float* m = view_;
  for (int c = 0; c < 8; c++) {
    float x = c & 1 ? box.Hi[0] : box.Lo[0], y = c & 2 ? box.Hi[1] : box.Lo[1], z = c & 4 ? box.Hi[2] : box.Lo[2];
    float ex = m[0] * x + m[4] * y + m[8] * z + m[12];
    float ey = m[1] * x + m[5] * y + m[9] * z + m[13];
    float ez = m[2] * x + m[6] * y + m[10] * z + m[14];
    // Negated so that a NaN distance counts as reached and keeps its fog.
    if (!(ex * ex + ey * ey + ez * ez <= reach_ * reach_)) return true;
  }
  return false;
}

void Switch::For(const Box& box) {
  if (Reaches(box))
    Full();
  else
    Near();
}

void Switch::Full() {
  // GL is called only on a change, so now_ must match GL's real state: GL_FOG must not be toggled
  // elsewhere while a Switch lives.
  if (on_ && !now_) glEnable(GL_FOG);
  now_ = on_;
}

void Switch::Near() {
  if (now_) glDisable(GL_FOG);
  now_ = false;
}

bool Switch::Split(const Cells& cells, const std::vector<uint32_t>& indices, std::vector<uint32_t>& nearer,
                   std::vector<uint32_t>& rest) const {
  nearer.clear();
  rest.clear();
  g_reached.resize(cells.List.size());
  bool any = false;
  // No short circuit here: every cell's flag must be filled for the loop below.
  for (size_t c = 0; c < cells.List.size(); c++) any |= !(g_reached[c] = Reaches(cells.List[c]));
  if (!any) return false;
  for (const Cells::Run& run : cells.Runs) {
    if (run.End > indices.size()) break;
    auto& to = g_reached[run.Cell] ? rest : nearer;
    to.insert(to.end(), indices.begin() + run.Begin, indices.begin() + run.End);
  }
  return true;
}

}  // namespace fog_reach
