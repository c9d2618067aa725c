// The particles, drawn by the hundred: the spark, a hot streak with a
// white-hot head on one picture, pointing along its flight (+Z; scale 3 for hits and blasts, 16 for the big bursts,
// shrinking to 1), and the debris chunk (drawn at 0.4, tumbling), a bent
// scrap of plating with a glowing torn edge.
#include <vector>

#include "tools/baker/prop_kit.h"

namespace props {

namespace {

void Spark(const bake::Out& out) {
  // Two crossed cards, narrow where the picture is dark: the head is in the
  // picture, so a spark fills about a third of what a streak and a separate
  // head did.
  MeshBuilder b;
  Tris streak;
  Card(streak, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.6f, 0.45f);
  Card(streak, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 2.6f, 0.45f);
  GlowPart(b, "streak", {1, 1, 1, 1}, kSparkTex, streak);
  WriteMesh(out, "spark.msh", b);
}

// A flat plate from an outline in the XY plane (convex, any turn), from z0
// to z1: its faces fanned from the first corner (the fewest triangles that
// cover them, drawn by the hundred as debris), its sides a quad an edge.
void Plate(Tris& b, const std::vector<Vector>& outline, float z0, float z1) {
  const Vector lo{0, 0, z0}, hi{0, 0, z1};
  Vector mid;
  for (const Vector& p : outline) mid += p;
  mid /= static_cast<float>(outline.size());
  for (size_t i = 0; i < outline.size(); i++) {
    const Vector& a = outline[i];
    const Vector& c = outline[(i + 1) % outline.size()];
    if (i > 0 && i + 1 < outline.size()) {
      b.Triangle(outline[0] + lo, a + lo, c + lo, {0, 0, -1});
      b.Triangle(outline[0] + hi, a + hi, c + hi, {0, 0, 1});
    }
    const Vector out = (a + c) * 0.5f - mid;
    b.Quad(a + lo, c + lo, c + hi, a + hi, out);
  }
}

void Debris(const bake::Out& out) {
  MeshBuilder b;
  Tris scrap, ember;
  Plate(scrap, {{-9, -3, 0}, {-2, -6, 0}, {6, -4, 0}, {8, 2, 0}, {-5, 5, 0}}, -1.2f, 1.2f);
  // The torn-off corner, still glowing, bent up out of the plate.
  const Vector p[4] = {{5, -3, -1}, {13, 2, 3}, {6, 3, 1.5f}, {8, 0, 4.5f}};
  const Vector centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
  const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  for (const auto& f : faces) {
    const Vector mid = (p[f[0]] + p[f[1]] + p[f[2]]) * (1.0f / 3);
    ember.Triangle(p[f[0]], p[f[1]], p[f[2]], mid - centre);
  }
  ShadedPart(b, "scrap", {0.62f, 0.63f, 0.68f, 1}, scrap, 50);
  ShadedPart(b, "ember", {1.0f, 0.5f, 0.15f, 1}, ember, 10);
  WriteMesh(out, "gomi.msh", b);
}

}  // namespace

void Particles(const bake::Out& out) {
  Spark(out);
  Debris(out);
}

}  // namespace props
