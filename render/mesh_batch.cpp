// Mesh batches: each copy's corners are posed on the CPU with the transform
// DrawMesh gives GL (location, pitch, yaw, roll, scale, then the part's own
// offset and roll, yaw, pitch), so the batch draws under the camera's matrix
// alone. Drawn fast, only a part's unique corners are posed and an index
// array joins them; the colour is the material's unlit colour, per corner
// only when the copies fade differently. Drawn the reference way, every
// corner is posed with its normal (the inverse transpose of that transform,
// as GL's own would; GL normalises them), lit through the material, copies
// that fade differently carrying their diffuse colour per corner through
// GL's colour material.
#include "render/mesh_batch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/matrix.h"
#include "render/fog_reach.h"
#include "render/image.h"
#include "render/rMesh.h"

namespace {

using matrix::Apply;
using matrix::Diagonal;
using matrix::M3;
using matrix::Product;

// GL's rotation by a turn in 65536ths about one axis (0 X, 1 Y, 2 Z).
M3 Turn(float units, int axis) {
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

// The turn that d.toRot() gives GL for a unit direction d (pitch about X,
// yaw about Y, roll about Z, in that order), worked out from the same
// shortest turn from +Z to d without the angles in between: their sines and
// cosines come straight from that turn's matrix. Straight back along -Z,
// where the shortest turn has no axis, it is half a turn about Y.
M3 TurnAlong(const Vector& d) {
  float across = std::sqrt(d.X * d.X + d.Y * d.Y);
  if (across == 0) return d.Z < 0 ? M3{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}} : Diagonal(1, 1, 1);
  // The shortest turn as a quaternion about Z x d, unit (qx, qy, 0) scaled by s.
  float w = std::sqrt(std::max(0.0f, (1 + d.Z) / 2)), s = std::sqrt(std::max(0.0f, (1 - d.Z) / 2));
  float qx = -d.Y / across * s, qy = d.X / across * s;
  float m00 = 1 - 2 * qy * qy, m01 = 2 * qx * qy, m10 = m01, m11 = 1 - 2 * qx * qx;
  float m20 = -2 * w * qy, m21 = 2 * w * qx, m22 = 1 - 2 * (qx * qx + qy * qy);
  // yaw = -asin(m20), pitch = atan2(m21, m22), roll = atan2(m10, m00).
  float sy = -m20, cy = std::sqrt(std::max(0.0f, 1 - m20 * m20));
  float sp = 0, cp = 1, sr, cr;
  if (cy > 0) {
    float h = std::hypot(m21, m22), g = std::hypot(m10, m00);
    if (h > 0) sp = m21 / h, cp = m22 / h;
    sr = g > 0 ? m10 / g : 0, cr = g > 0 ? m00 / g : 1;
  } else {
    float g = std::hypot(m01, m11);
    sr = g > 0 ? -m01 / g : 0, cr = g > 0 ? m11 / g : 1;
  }
  M3 pitch{{{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}}};
  M3 yaw{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  M3 roll{{{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}}};
  return Product(Product(pitch, yaw), roll);
}

// The normals' scale: the inverse of the scale, or, when an axis is
// squashed flat, the cofactors, which point the same way where defined.
M3 NormalScale(const Vector& s) {
  if (s.X != 0 && s.Y != 0 && s.Z != 0) return Diagonal(1 / s.X, 1 / s.Y, 1 / s.Z);
  return Diagonal(s.Y * s.Z, s.X * s.Z, s.X * s.Y);
}

// Drawn fast, every batched part of one render style, texture and facing
// goes into one group, whatever mesh it belongs to, and each group is one
// GL draw: the copies are posed in world space and carry their colour.
enum class Facing { Both, Counter, Clockwise };  // which winding is drawn

struct Group {
  int Style = 0;
  const rMaterial* Textured = nullptr;  // binds the texture; null for none
  unsigned Texture = 0;
  Facing Front = Facing::Both;
  std::vector<float> Vertices, TexCoords, Colours;
  std::vector<uint32_t> Indices;
  // One colour for every corner, so no colour array is needed.
  bool OneColour = true;
  // Posed for one view (copies facing its camera), never kept for the next.
  bool EachView = false;
  // Kept for the views after this one only: copies this view does not see.
  bool Unseen = false;
  // Kept for later views, each copy's bounding sphere (x, y, z, radius) and
  // where its indices begin, so that each view draws only the copies it
  // sees (Shown, made for the view).
  std::vector<float> Spheres;
  std::vector<uint32_t> Starts;
  std::vector<uint32_t> Shown;
  bool UseShown = false;
  // Round every copy, for the fog (drawn without it when it cannot reach).
  fog_reach::Box Bounds;
};

// One part of a batched mesh: the reference way, every copy's corners in
// one array.
struct PartBatch {
  const rMeshObj* Part = nullptr;
  const rMaterial* Material = nullptr;
  size_t Corners = 0;  // drawn per copy the reference way
  // The part's pose through its chain of parents, as DrawMesh poses it and
  // the same for every copy (animated meshes are posed per actor and never
  // batched): its offset and turn in the mesh.
  Vector Offset;
  M3 Own{};
  std::vector<const rMeshObj*> Chain;
  std::vector<float> Vertices, Normals, TexCoords, Colours;
  // Drawn fast: the part's unique corners' texture coordinates as GL reads
  // them this frame, and its groups by the copy's handedness (as drawn,
  // mirrored, squashed flat).
  std::vector<float> UniqueCoords;
  size_t Groups[3] = {};
  // The same for copies kept for the later views that this one does not see.
  size_t UnseenGroups[3] = {};
};

// The pending copies of one mesh in one render style.
struct Batch {
  rMesh* Mesh = nullptr;
  int Style = 0;
  bool EachView = false;
  size_t PartCount = 0;
  // How far from the mesh's origin a corner can be.
  float Reach = 0;
  std::vector<PartBatch> Parts;  // grown, never shrunk, so buffers are reused
  std::vector<float> Alphas;
};

// Kept between frames so that batching does not allocate once warm: the
// batches and groups (the first g_live and g_groupsLive pending), the pass's
// drawing order, the view volume's six planes in world space (a, b, c, d:
// inside where a x + b y + c z + d >= 0, each with the length of (a, b, c)).
std::vector<Batch> g_batches;
size_t g_live = 0, g_last = 0;
std::vector<Group> g_groups;
size_t g_groupsLive = 0;
std::vector<Group*> g_order;
// A shared screen: the first view keeps each pass's groups (all but those
// posed for its camera), numbered by the flush that drew them, and the
// views after it draw them again at the same flush instead of posing every
// copy again.
struct Pass {
  size_t Flush = 0;
  std::vector<Group> Groups;
  size_t Live = 0;
};
enum class Views { One, Keeping, Again } g_views = Views::One;
bool g_poseOnce = true;
std::vector<Pass> g_passes;
size_t g_passesLive = 0, g_nextPass = 0, g_flushes = 0;
float g_planes[6][5] = {};
GLfloat g_ambient[4] = {};
size_t g_draws = 0;
// The last answer of Takes in this pass (meshes do not change within one).
struct Answer {
  const rMesh* Mesh = nullptr;
  int Style = 0;
  bool Takes = false;
} g_answer;

// The pending group of a style, texture and facing, made when missing.
// Whether the mesh in the style can join a batch (see Takes).
bool TakesNow(const rMesh* mesh, int style) {
  if (!mesh || mesh->Objects.empty()) return false;
  // Copies are drawn part by part rather than copy by copy, and drawn fast,
  // apart from the other kinds around them in the list. That changes nothing
  // in the picture only where the order of drawing does not count: the
  // opaque and the additive styles (and, the reference way, one part).
  bool orderFree = style == 0 || style == 1;
  if (!orderFree && (mesh->Objects.size() > 1 || CurrentMeshDrawing() == MeshDrawing::Fast)) return false;
  bool fast = CurrentMeshDrawing() == MeshDrawing::Fast;
  for (const auto& [name, part] : mesh->Objects) {
    auto material = mesh->Materials.find(part.MaterialName);
    if (material == mesh->Materials.end()) return false;
    if (fast && !MeshTablesReady(part, MeshTextured(material->second))) return false;
  }
  return true;
}


size_t GroupFor(int style, const rMaterial& m, Facing front, bool eachView, bool unseen = false) {
  unsigned texture = MeshTextured(m) ? subs::TexNames[m.Texture->TexSlot] : 0;
  for (size_t g = 0; g < g_groupsLive; g++) {
    const Group& group = g_groups[g];
    if (group.Style == style && group.Texture == texture && group.Front == front && group.EachView == eachView &&
        group.Unseen == unseen)
      return g;
  }
  if (g_groups.size() <= g_groupsLive) g_groups.resize(g_groupsLive + 1);
  Group& group = g_groups[g_groupsLive];
  group.Style = style;
  group.Textured = texture ? &m : nullptr;
  group.Texture = texture;
  group.Front = front;
  group.EachView = eachView;
  group.Unseen = unseen;
  group.OneColour = true;
  return g_groupsLive++;
}

// A group emptied for the next frame, its storage kept.
void Empty(Group& group) {
  group.Vertices.clear();
  group.TexCoords.clear();
  group.Colours.clear();
  group.Indices.clear();
  group.Spheres.clear();
  group.Starts.clear();
  group.UseShown = false;
  group.Bounds = {};
}

void Clear() {
  for (size_t g = 0; g < g_groupsLive; g++) Empty(g_groups[g]);
  g_groupsLive = 0;
  for (size_t b = 0; b < g_live; b++) {
    Batch& batch = g_batches[b];
    for (size_t p = 0; p < batch.PartCount; p++) {
      PartBatch& pb = batch.Parts[p];
      pb.Vertices.clear();
      pb.Normals.clear();
    }
    batch.Mesh = nullptr;
    batch.PartCount = 0;
    batch.Alphas.clear();
  }
  g_live = g_last = 0;
  g_answer = Answer{};
}

// The view volume of the current projection and camera matrices.
void ViewPlanes() {
  GLfloat pr[16], mv[16];
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  matrix::M4 c = matrix::FromColumns(pr) * matrix::FromColumns(mv);
  // Left, right, bottom, top, near, far: the fourth row plus or minus another.
  for (int p = 0; p < 6; p++) {
    int row = p / 2;
    float sign = p % 2 == 0 ? 1.0f : -1.0f;
    float* plane = g_planes[p];
    for (int col = 0; col < 4; col++) plane[col] = c.m[3][col] + sign * c.m[row][col];
    plane[4] = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
  }
}

// Whether a copy lies wholly outside the view, so that none of its corners
// could reach the screen: the sphere round its location holding every
// corner is behind one of the planes. A NaN anywhere keeps the copy.
bool OutOfView(const Batch& batch, const Vector& location, const Vector& scale) {
  float grow = std::max({std::fabs(scale.X), std::fabs(scale.Y), std::fabs(scale.Z)});
  // A margin for rounding: a copy at the very edge is drawn.
  float radius = batch.Reach * grow * 1.01f + 1;
  for (const auto& plane : g_planes) {
    float distance = plane[0] * location.X + plane[1] * location.Y + plane[2] * location.Z + plane[3];
    if (distance < -radius * plane[4]) return true;
  }
  return false;
}

// Makes the next free batch that of the mesh in the style.
Batch& Start(rMesh* mesh, int style, bool eachView) {
  if (g_live == 0) {
    ViewPlanes();
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, g_ambient);
  }
  if (g_batches.size() <= g_live) g_batches.resize(g_live + 1);
  Batch& batch = g_batches[g_live++];
  batch.Mesh = mesh;
  batch.Style = style;
  batch.EachView = eachView;
  batch.PartCount = mesh->Objects.size();
  batch.Reach = 0;
  if (batch.Parts.size() < batch.PartCount) batch.Parts.resize(batch.PartCount);
  size_t p = 0;
  for (const auto& [name, part] : mesh->Objects) {
    PartBatch& pb = batch.Parts[p++];
    pb.Part = &part;
    pb.Material = &mesh->Materials.find(part.MaterialName)->second;
    pb.Corners = std::min(part.Vertices.size(), part.Normals.size());
    if (MeshTextured(*pb.Material)) pb.Corners = std::min(pb.Corners, part.TexCoords.size() / 2);
    // The chain, root first: offsets and turns, no scale.
    PartChain(*mesh, part, pb.Chain);
    pb.Own = Diagonal(1, 1, 1);
    pb.Offset = {};
    float reach = part.Reach;
    for (auto node = pb.Chain.rbegin(); node != pb.Chain.rend(); ++node) {
      const rMeshObj& n = **node;
      pb.Offset += Apply(pb.Own, n.Location);
      pb.Own = Product(pb.Own, Product(Product(Turn(n.Rotation.Roll, 2), Turn(n.Rotation.Yaw, 1)), Turn(n.Rotation.Pitch, 0)));
      reach += n.Location.vsize();
    }
    batch.Reach = std::max(batch.Reach, reach);
    if (CurrentMeshDrawing() == MeshDrawing::Fast) {
      // One-sided where the part is closed and drawn opaque; a mirrored
      // copy shows the other winding, one squashed flat both.
      Facing out = part.ClockwiseOut ? Facing::Clockwise : Facing::Counter;
      Facing in = part.ClockwiseOut ? Facing::Counter : Facing::Clockwise;
      bool oneSided = part.Closed && style == 0;
      pb.Groups[0] = GroupFor(style, *pb.Material, oneSided ? out : Facing::Both, batch.EachView);
      pb.Groups[1] = GroupFor(style, *pb.Material, oneSided ? in : Facing::Both, batch.EachView);
      pb.Groups[2] = GroupFor(style, *pb.Material, Facing::Both, batch.EachView);
      if (g_views == Views::Keeping && !batch.EachView) {
        pb.UnseenGroups[0] = GroupFor(style, *pb.Material, oneSided ? out : Facing::Both, false, true);
        pb.UnseenGroups[1] = GroupFor(style, *pb.Material, oneSided ? in : Facing::Both, false, true);
        pb.UnseenGroups[2] = GroupFor(style, *pb.Material, Facing::Both, false, true);
      }
      const float* coords = MeshTexCoords(part, part.UniqueTexCoords);
      pb.UniqueCoords.assign(coords, coords + part.UniqueTexCoords.size());
    }
  }
  return batch;
}

// The pending batch a copy of the mesh in the style joins.
Batch& Join(rMesh* mesh, int style, bool eachView) {
  auto same = [&](const Batch& b) { return b.Mesh == mesh && b.Style == style && b.EachView == eachView; };
  if (CurrentMeshDrawing() == MeshDrawing::Reference) {
    if (g_live == 1 && same(g_batches[0])) return g_batches[0];
    mesh_batch::Flush();
    return Start(mesh, style, eachView);
  }
  if (g_last < g_live && same(g_batches[g_last])) return g_batches[g_last];
  for (g_last = 0; g_last < g_live; g_last++)
    if (same(g_batches[g_last])) return g_batches[g_last];
  return Start(mesh, style, eachView);
}

// Replicates a part's coordinates once per copy.
void CopyCoords(PartBatch& pb, const float* coords, size_t perCopy, size_t copies) {
  pb.TexCoords.clear();
  for (size_t c = 0; c < copies; c++) pb.TexCoords.insert(pb.TexCoords.end(), coords, coords + perCopy * 2);
  glTexCoordPointer(2, GL_FLOAT, 0, pb.TexCoords.data());
}

// Draws one part's copies lit, under the current GL state.
void DrawLit(const Batch& batch, PartBatch& pb, bool oneAlpha, float lastAlpha) {
  size_t copies = batch.Alphas.size();
  size_t corners = pb.Corners;
  if (corners == 0) return;
  const rMaterial& m = *pb.Material;
  if (BindMeshTexture(m)) CopyCoords(pb, MeshTexCoords(*pb.Part, pb.Part->TexCoords), corners, copies);

  GLfloat colour[4] = {1, 1, 1, 1};
  if (oneAlpha) {
    SetMeshMaterial(m, lastAlpha);
  } else {
    SetMeshMaterial(m, 1);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    pb.Colours.clear();
    for (float a : batch.Alphas) {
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
  g_draws++;
  MeshCounters().Draws++;
  MeshCounters().Corners += copies * corners;

  if (!oneAlpha) {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    glColor4fv(colour);
    // The material is left as the last copy's own draw would leave it.
    SetMeshMaterial(m, lastAlpha);
  }
}

// Every pending group in one pass, unlit: opaque first, then the rest by
// texture (untextured first), each group in the order it came; with the
// groups a view before kept for this flush, if any.
void DrawPass(Pass* kept) {
  g_order.clear();
  if (kept)
    for (size_t g = 0; g < kept->Live; g++) {
      Group& group = kept->Groups[g];
      // Only the copies this view sees.
      group.Shown.clear();
      group.UseShown = true;
      size_t copies = group.Starts.size();
      for (size_t c = 0; c < copies; c++) {
        const float* sphere = &group.Spheres[c * 4];
        bool outside = false;
        for (const auto& plane : g_planes)
          if (plane[0] * sphere[0] + plane[1] * sphere[1] + plane[2] * sphere[2] + plane[3] < -sphere[3] * plane[4]) {
            outside = true;
            break;
          }
        if (outside) continue;
        size_t end = c + 1 < copies ? group.Starts[c + 1] : group.Indices.size();
        group.Shown.insert(group.Shown.end(), group.Indices.begin() + group.Starts[c], group.Indices.begin() + static_cast<std::ptrdiff_t>(end));
      }
      if (!group.Shown.empty()) g_order.push_back(&group);
    }
  for (uint32_t g = 0; g < g_groupsLive; g++)
    if (!g_groups[g].Indices.empty() && !g_groups[g].Unseen) g_order.push_back(&g_groups[g]);
  auto key = [](const Group* g) { return std::pair<int, unsigned>{g->Style == 0 ? 0 : 1, g->Texture}; };
  // Insertion sort: stable, in place, and the list is short.
  for (size_t i = 1; i < g_order.size(); i++)
    for (size_t j = i; j > 0 && key(g_order[j]) < key(g_order[j - 1]); j--) std::swap(g_order[j], g_order[j - 1]);

  MeshLightingOff();
  fog_reach::Switch fog;
  bool colourArray = false;
  CullState cull;
  int style = -1;
  for (Group* g : g_order) {
    Group& group = *g;
    if (group.Style != style) SetRenderStyle(style = group.Style);
    if (group.Textured) {
      BindMeshTexture(*group.Textured);
      glTexCoordPointer(2, GL_FLOAT, 0, group.TexCoords.data());
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_TEXTURE_2D);
    }
    if (group.OneColour) glColor4fv(group.Colours.data());
    if (group.OneColour == colourArray) {
      colourArray = !group.OneColour;
      if (colourArray)
        glEnableClientState(GL_COLOR_ARRAY);
      else
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (colourArray) glColorPointer(4, GL_FLOAT, 0, group.Colours.data());
    SetCulling(cull, group.Front != Facing::Both, group.Front == Facing::Clockwise);
    fog.For(group.Bounds);
    glVertexPointer(3, GL_FLOAT, 0, group.Vertices.data());
    const std::vector<uint32_t>& indices = group.UseShown ? group.Shown : group.Indices;
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(group.Vertices.size() / 3 - 1),
                        static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    g_draws++;
    MeshCounters().Draws++;
    MeshCounters().Corners += indices.size();
  }
  if (colourArray) glDisableClientState(GL_COLOR_ARRAY);
  EndCulling(cull);
}

// Adds one copy under the turn given.
void Pose(rMesh* mesh, int style, const Vector& location, const M3& turn, const Vector& scale, float alpha,
          bool eachView) {
  // A view after the first draws again what the first kept.
  if (g_views == Views::Again && !eachView) return;
  Batch& batch = Join(mesh, style, eachView);
  // Kept for the views after, a copy this view does not see still goes into
  // the groups it does not draw.
  bool unseen = OutOfView(batch, location, scale);
  if (unseen && (g_views != Views::Keeping || eachView)) return;
  bool reference = CurrentMeshDrawing() == MeshDrawing::Reference;
  float handedness = scale.X * scale.Y * scale.Z;
  int side = handedness > 0 ? 0 : handedness < 0 ? 1 : 2;
  M3 scaled = Product(turn, Diagonal(scale.X, scale.Y, scale.Z));
  // Normals only for the reference drawing, which lights its copies.
  M3 normalBase = reference ? Product(turn, NormalScale(scale)) : M3{};
  for (size_t p = 0; p < batch.PartCount; p++) {
    PartBatch& pb = batch.Parts[p];
    M3 corners = Product(scaled, pb.Own);
    Vector origin = location + Apply(scaled, pb.Offset);
    const rMeshObj& part = *pb.Part;
    if (!reference) {
      Group& group = g_groups[unseen ? pb.UnseenGroups[side] : pb.Groups[side]];
      size_t unique = part.UniqueCorners.size();
      size_t at = group.Vertices.size();
      group.Vertices.resize(at + unique * 3);
      float* v = group.Vertices.data() + at;
      for (size_t i = 0; i < unique; i++, v += 3) {
        Vector c = origin + Apply(corners, part.UniqueCorners[i]);
        v[0] = c.X, v[1] = c.Y, v[2] = c.Z;
      }
      if (group.Textured) group.TexCoords.insert(group.TexCoords.end(), pb.UniqueCoords.begin(), pb.UniqueCoords.end());
      GLfloat rgba[4];
      UnlitColour(*pb.Material, alpha, g_ambient, rgba);
      if (!group.Colours.empty() && !std::equal(rgba, rgba + 4, group.Colours.begin())) group.OneColour = false;
      for (size_t i = 0; i < unique; i++) group.Colours.insert(group.Colours.end(), rgba, rgba + 4);
      auto base = static_cast<uint32_t>(at / 3);
      float grow = std::max({std::fabs(scale.X), std::fabs(scale.Y), std::fabs(scale.Z)});
      float reach = batch.Reach * grow * 1.01f + 1;
      bool first = group.Indices.empty();
      group.Bounds.Add(location - Vector{reach, reach, reach}, first);
      group.Bounds.Add(location + Vector{reach, reach, reach}, false);
      if (g_views == Views::Keeping && !eachView) {
        group.Starts.push_back(static_cast<uint32_t>(group.Indices.size()));
        const float sphere[4] = {location.X, location.Y, location.Z, reach};
        group.Spheres.insert(group.Spheres.end(), sphere, sphere + 4);
      }
      for (uint32_t i : part.Indices) group.Indices.push_back(base + i);
      continue;
    }
    size_t at = pb.Vertices.size();
    M3 normals = Product(normalBase, pb.Own);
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
  batch.Alphas.push_back(alpha);
}

// Keeps the pass just drawn for the views after this one: its groups move
// into the next kept pass (whose old buffers they take in exchange, so that
// nothing is allocated once warm), all but those posed for this view alone.
void Keep(size_t flush) {
  if (g_passes.size() <= g_passesLive) g_passes.resize(g_passesLive + 1);
  Pass& pass = g_passes[g_passesLive];
  pass.Flush = flush;
  pass.Live = 0;
  for (size_t g = 0; g < g_groupsLive; g++) {
    Group& group = g_groups[g];
    if (group.EachView || group.Indices.empty()) continue;
    if (pass.Groups.size() <= pass.Live) pass.Groups.resize(pass.Live + 1);
    std::swap(pass.Groups[pass.Live++], group);
  }
  if (pass.Live > 0) g_passesLive++;
}

}  // namespace

namespace mesh_batch {

bool Takes(const rMesh* mesh, int style) {
  if (mesh && mesh == g_answer.Mesh && style == g_answer.Style) return g_answer.Takes;
  g_answer = {mesh, style, TakesNow(mesh, style)};
  return g_answer.Takes;
}


void Add(rMesh* mesh, int style, const Vector& location, const Rotator& rotation, const Vector& scale,
         float alpha, bool eachView) {
  // Not "!(alpha > 0)": a NaN alpha draws, as it does one copy at a time.
  if (!mesh || alpha <= 0 || !Takes(mesh, style)) return;
  M3 turn = Product(Product(Turn(rotation.Pitch, 0), Turn(rotation.Yaw, 1)), Turn(rotation.Roll, 2));
  Pose(mesh, style, location, turn, scale, alpha, eachView);
}

void AddAlong(rMesh* mesh, int style, const Vector& location, const Vector& direction, const Vector& scale,
              float alpha) {
  if (!mesh || alpha <= 0 || !Takes(mesh, style)) return;
  float length = std::sqrt(vector::Dot(direction, direction));
  M3 turn = length > 0 ? TurnAlong(direction / length) : Diagonal(1, 1, 1);
  Pose(mesh, style, location, turn, scale, alpha, false);
}


void Flush() {
  bool any = false;
  for (size_t b = 0; b < g_live; b++) any = any || !g_batches[b].Alphas.empty();
  size_t flush = g_flushes++;
  Pass* kept = nullptr;
  if (g_views == Views::Again && g_nextPass < g_passesLive && g_passes[g_nextPass].Flush == flush) {
    kept = &g_passes[g_nextPass++];
    // This view's volume (a batch started in it has read it already).
    if (g_live == 0) ViewPlanes();
  }
  if ((any || kept) && CurrentMeshDrawing() == MeshDrawing::Fast) {
    DrawPass(kept);
    if (g_views == Views::Keeping) Keep(flush);
  } else if (any) {
    Batch& batch = g_batches[0];
    SetRenderStyle(batch.Style);
    float lastAlpha = batch.Alphas.back();
    bool oneAlpha =
        std::all_of(batch.Alphas.begin(), batch.Alphas.end(), [&](float a) { return a == lastAlpha; });
    for (size_t p = 0; p < batch.PartCount; p++) DrawLit(batch, batch.Parts[p], oneAlpha, lastAlpha);
  }
  Clear();
  RestoreMeshLighting();
}

void KeepForViews() {
  g_views = g_poseOnce && CurrentMeshDrawing() == MeshDrawing::Fast ? Views::Keeping : Views::One;
  g_passesLive = 0;
  g_flushes = 0;
}

void DrawKeptAgain() {
  if (g_views == Views::One) return;
  g_views = Views::Again;
  g_nextPass = 0;
  g_flushes = 0;
}

void EndViews() {
  g_views = Views::One;
  for (size_t p = 0; p < g_passesLive; p++) {
    for (size_t g = 0; g < g_passes[p].Live; g++) {
      Group& group = g_passes[p].Groups[g];
      Empty(group);
      group.Shown.clear();
    }
    g_passes[p].Live = 0;
  }
  g_passesLive = 0;
}

bool DrawingKeptAgain() { return g_views == Views::Again; }

void SetPoseOnce(bool once) { g_poseOnce = once; }

void Drop() {
  Clear();
  EndViews();
  RestoreMeshLighting();
}

size_t Draws() { return g_draws; }
void ResetDraws() { g_draws = 0; }

}  // namespace mesh_batch
