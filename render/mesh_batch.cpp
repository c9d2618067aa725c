// Mesh batches: each copy's corners and normals are posed on the CPU with
// the transform DrawMesh gives GL (location, pitch, yaw, roll, scale, then
// the part's own offset and roll, yaw, pitch), so the batch draws under the
// camera's matrix alone. Normals take the inverse transpose of that
// transform, as GL's own would; GL normalises them. Copies of one alpha share
// the material; copies that fade differently carry their diffuse colour per
// corner through GL's colour material, which lights them as the material would.
#include "render/mesh_batch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/rMesh.h"

namespace {

// A 3 x 3 matrix, rows first.
struct Mat3 {
  float m[3][3];
};

inline Mat3 Mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}

[[gnu::always_inline]] inline Vector Apply(const Mat3& a, const Vector& v) {
  return {a.m[0][0] * v.X + a.m[0][1] * v.Y + a.m[0][2] * v.Z, a.m[1][0] * v.X + a.m[1][1] * v.Y + a.m[1][2] * v.Z,
          a.m[2][0] * v.X + a.m[2][1] * v.Y + a.m[2][2] * v.Z};
}

// GL's rotation by a turn in 65536ths about one axis (0 X, 1 Y, 2 Z).
Mat3 Turn(float units, int axis) {
  if (units == 0) return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  float degrees = units * (360.0f / 65536.0f);
  auto radians = static_cast<float>(degrees * M_PI / 180.0);
  float s = std::sin(radians), c = std::cos(radians);
  switch (axis) {
    case 0: return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1: return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    default: return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  }
}

Mat3 Diagonal(float x, float y, float z) { return {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}}; }

// The normals' scale: the inverse of the scale, or, when an axis is
// squashed flat, the cofactors, which point the same way where defined.
Mat3 NormalScale(const Vector& s) {
  if (s.X != 0 && s.Y != 0 && s.Z != 0) return Diagonal(1 / s.X, 1 / s.Y, 1 / s.Z);
  return Diagonal(s.Y * s.Z, s.X * s.Z, s.X * s.Y);
}

// One part of the batched mesh: every copy's corners in one array.
struct PartBatch {
  const rMeshObj* Part = nullptr;
  const rMaterial* Material = nullptr;
  size_t Corners = 0;  // drawn per copy
  // The part's pose through its chain of parents, as DrawMesh poses it and
  // the same for every copy (animated meshes are posed per actor and never
  // batched): its offset and turn in the mesh, and how far from the mesh's
  // origin a corner can be.
  Vector Offset;
  Mat3 Own{};
  float Reach = 0;
  std::vector<const rMeshObj*> Chain;
  std::vector<float> Vertices, Normals, TexCoords, Colours;
};

struct Batch {
  rMesh* Mesh = nullptr;
  int Style = 0;
  size_t PartCount = 0;
  std::vector<PartBatch> Parts;  // grown, never shrunk, so buffers are reused
  std::vector<float> Alphas;
  // The view volume's six planes in world space (a, b, c, d: inside where
  // a x + b y + c z + d >= 0), each with the length of (a, b, c).
  float Planes[6][5] = {};
  size_t Draws = 0;
};

// Kept between frames so that batching does not allocate once warm.
Batch g_batch;

void Clear() {
  g_batch.Mesh = nullptr;
  for (size_t p = 0; p < g_batch.PartCount; p++) {
    g_batch.Parts[p].Vertices.clear();
    g_batch.Parts[p].Normals.clear();
  }
  g_batch.PartCount = 0;
  g_batch.Alphas.clear();
}

// Draws one part's copies under the current GL state.
void DrawPart(PartBatch& pb, bool oneAlpha, float lastAlpha) {
  size_t copies = g_batch.Alphas.size();
  size_t corners = pb.Corners;
  if (corners == 0) return;
  const rMaterial& m = *pb.Material;
  if (BindMeshTexture(m)) {
    const float* coords = MeshTexCoords(*pb.Part);
    pb.TexCoords.clear();
    for (size_t c = 0; c < copies; c++) pb.TexCoords.insert(pb.TexCoords.end(), coords, coords + corners * 2);
    glTexCoordPointer(2, GL_FLOAT, 0, pb.TexCoords.data());
  }

  GLfloat colour[4] = {1, 1, 1, 1};
  if (oneAlpha) {
    SetMeshMaterial(m, lastAlpha);
  } else {
    SetMeshMaterial(m, 1);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    pb.Colours.clear();
    for (float a : g_batch.Alphas) {
      const float rgba[4] = {m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3] * a};
      for (size_t i = 0; i < corners; i++) pb.Colours.insert(pb.Colours.end(), rgba, rgba + 4);
    }
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, pb.Colours.data());
  }

  glNormalPointer(GL_FLOAT, 0, pb.Normals.data());
  glVertexPointer(3, GL_FLOAT, 0, pb.Vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(copies * corners));
  g_batch.Draws++;

  if (!oneAlpha) {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    glColor4fv(colour);
    // The material is left as the last copy's own draw would leave it.
    SetMeshMaterial(m, lastAlpha);
  }
}

// The view volume of the current projection and camera matrices.
void ViewPlanes() {
  GLfloat pr[16], mv[16], c[16];
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  // c = projection x modelview, both stored column by column.
  for (int col = 0; col < 4; col++)
    for (int row = 0; row < 4; row++) {
      float sum = 0;
      for (int k = 0; k < 4; k++) sum += pr[k * 4 + row] * mv[col * 4 + k];
      c[col * 4 + row] = sum;
    }
  // Left, right, bottom, top, near, far: the fourth row plus or minus another.
  for (int p = 0; p < 6; p++) {
    int row = p / 2;
    float sign = p % 2 == 0 ? 1.0f : -1.0f;
    float* plane = g_batch.Planes[p];
    for (int col = 0; col < 4; col++) plane[col] = c[col * 4 + 3] + sign * c[col * 4 + row];
    plane[4] = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
  }
}

// Whether a copy lies wholly outside the view, so that none of its corners
// could reach the screen: the sphere round its location holding every
// corner is behind one of the planes. A NaN anywhere keeps the copy.
bool OutOfView(const Vector& location, const Vector& scale) {
  float reach = 0;
  for (size_t p = 0; p < g_batch.PartCount; p++) reach = std::max(reach, g_batch.Parts[p].Reach);
  float grow = std::max({std::fabs(scale.X), std::fabs(scale.Y), std::fabs(scale.Z)});
  // A margin for rounding: a copy at the very edge is drawn.
  float radius = reach * grow * 1.01f + 1;
  for (const auto& plane : g_batch.Planes) {
    float distance = plane[0] * location.X + plane[1] * location.Y + plane[2] * location.Z + plane[3];
    if (distance < -radius * plane[4]) return true;
  }
  return false;
}

}  // namespace

namespace mesh_batch {

bool Takes(const rMesh* mesh, int style) {
  if (!mesh || mesh->Objects.empty()) return false;
  // Copies are drawn part by part rather than copy by copy. That changes
  // nothing in the picture only where the order of drawing does not count:
  // one part, or the opaque and the additive styles.
  if (mesh->Objects.size() > 1 && style != 0 && style != 1) return false;
  for (const auto& [name, part] : mesh->Objects)
    if (mesh->Materials.count(part.MaterialName) == 0) return false;
  return true;
}

bool Continues(const rMesh* mesh, int style) { return g_batch.Mesh && g_batch.Mesh == mesh && g_batch.Style == style; }

void Start(rMesh* mesh, int style) {
  Flush();
  if (!Takes(mesh, style)) return;
  g_batch.Mesh = mesh;
  g_batch.Style = style;
  g_batch.PartCount = mesh->Objects.size();
  if (g_batch.Parts.size() < g_batch.PartCount) g_batch.Parts.resize(g_batch.PartCount);
  size_t p = 0;
  for (const auto& [name, part] : mesh->Objects) {
    PartBatch& pb = g_batch.Parts[p++];
    pb.Part = &part;
    pb.Material = &mesh->Materials.find(part.MaterialName)->second;
    pb.Corners = std::min(part.Vertices.size(), part.Normals.size());
    if (MeshTextured(*pb.Material)) pb.Corners = std::min(pb.Corners, part.TexCoords.size() / 2);
    // The chain, root first: offsets and turns, no scale.
    PartChain(*mesh, part, pb.Chain);
    pb.Own = Diagonal(1, 1, 1);
    pb.Offset = {};
    pb.Reach = part.Reach;
    for (auto node = pb.Chain.rbegin(); node != pb.Chain.rend(); ++node) {
      const rMeshObj& n = **node;
      pb.Offset += Apply(pb.Own, n.Location);
      pb.Own = Mul(pb.Own, Mul(Mul(Turn(n.Rotation.Roll, 2), Turn(n.Rotation.Yaw, 1)), Turn(n.Rotation.Pitch, 0)));
      pb.Reach += n.Location.vsize();
    }
  }
  ViewPlanes();
}

void Add(const Vector& location, const Rotator& rotation, const Vector& scale, float alpha) {
  // Not "!(alpha > 0)": a NaN alpha draws, as it does one copy at a time.
  if (!g_batch.Mesh || alpha <= 0) return;
  if (OutOfView(location, scale)) return;
  Mat3 turn = Mul(Mul(Turn(rotation.Pitch, 0), Turn(rotation.Yaw, 1)), Turn(rotation.Roll, 2));
  Mat3 scaled = Mul(turn, Diagonal(scale.X, scale.Y, scale.Z));
  Mat3 normalBase = Mul(turn, NormalScale(scale));
  for (size_t p = 0; p < g_batch.PartCount; p++) {
    PartBatch& pb = g_batch.Parts[p];
    Mat3 corners = Mul(scaled, pb.Own);
    Mat3 normals = Mul(normalBase, pb.Own);
    Vector origin = location + Apply(scaled, pb.Offset);
    const rMeshObj& part = *pb.Part;
    size_t at = pb.Vertices.size();
    pb.Vertices.resize(at + pb.Corners * 3);
    pb.Normals.resize(at + pb.Corners * 3);
    float* v = pb.Vertices.data() + at;
    float* n = pb.Normals.data() + at;
    for (size_t i = 0; i < pb.Corners; i++, v += 3, n += 3) {
      Vector c = origin + Apply(corners, part.Vertices[i]);
      Vector d = Apply(normals, part.Normals[i]);
      v[0] = c.X, v[1] = c.Y, v[2] = c.Z;
      n[0] = d.X, n[1] = d.Y, n[2] = d.Z;
    }
  }
  g_batch.Alphas.push_back(alpha);
}

void Flush() {
  if (!g_batch.Mesh) return;
  if (!g_batch.Alphas.empty()) {
    float lastAlpha = g_batch.Alphas.back();
    bool oneAlpha = std::all_of(g_batch.Alphas.begin(), g_batch.Alphas.end(),
                                [&](float a) { return a == lastAlpha; });
    for (size_t p = 0; p < g_batch.PartCount; p++) DrawPart(g_batch.Parts[p], oneAlpha, lastAlpha);
  }
  Clear();
}

void Drop() { Clear(); }

size_t Draws() { return g_batch.Draws; }
void ResetDraws() { g_batch.Draws = 0; }

}  // namespace mesh_batch
