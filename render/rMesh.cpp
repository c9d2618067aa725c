// Render meshes: building the drawable mesh from a mesh file (flat normals,
// textures from the image cache, and each part's tables for the unlit
// drawing: unique corners, an index, whether it is closed) and drawing it
// with GL vertex arrays, as an actor's mesh (its transform, then each part's
// parent chain, root first) or as the level (parts at their offsets only,
// "#A" parts drawn additively); unlit and indexed, or lit the reference way.
#include "render/rMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "render/image.h"
#include "render/subs.h"
#include "render/v2Mesh.h"
#include "render/world_fields.h"

namespace {

constexpr float kUnitsToDegrees = 360.0f / 65536.0f;
// The size of the level's cells for the fog: the arenas' ground cells.
constexpr float kFogCell = 1000;

// Scratch kept between draws so that drawing does not allocate per frame.
std::vector<const rMeshObj*> g_chain;
std::vector<float> g_scrolled;
std::vector<uint32_t> g_nearer, g_fogged;
MeshDrawing g_drawing = MeshDrawing::Fast;
MeshCounts g_counts;

bool Has(const std::string& name, const char* marker) { return name.find(marker) != std::string::npos; }

// No texture, so GL never reads another part's coordinates. A part whose
// material the mesh lacks is drawn so, in whatever colour is current.
void Untextured() {
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
}

// Texture state and coordinates of a part drawn with material m; returns how
// many vertices the coordinate array covers (all of them when untextured).
size_t BindMaterialTexture(const rMeshObj& part, const rMaterial& m) {
  if (!BindMeshTexture(m)) return part.Vertices.size();
  glTexCoordPointer(2, GL_FLOAT, 0, MeshTexCoords(part, part.TexCoords));
  return part.TexCoords.size() / 2;
}

void DrawTriangles(const rMeshObj& part, size_t covered) {
  size_t count = std::min({part.Vertices.size(), part.Normals.size(), covered});
  if (count == 0) return;
  glNormalPointer(GL_FLOAT, 0, part.Normals.data());
  glVertexPointer(3, GL_FLOAT, 0, part.Vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  g_counts.Draws++;
  g_counts.Corners += count;
}

size_t DrawnCorners(const rMeshObj& o, bool textured);

// The state the unlit parts of one mesh share: the scene's ambient, read
// once, and the culling left as the last part set it.
struct UnlitState {
  GLfloat Ambient[4] = {0, 0, 0, 1};
  CullState Cull;
  fog_reach::Switch* Fog = nullptr;  // drawn fast
};

UnlitState BeginUnlit(fog_reach::Switch& fog) {
  UnlitState s;
  if (g_drawing == MeshDrawing::Fast) {
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.Ambient);
    s.Fog = &fog;
  }
  return s;
}

void DrawIndexed(const rMeshObj& part, const std::vector<uint32_t>& indices) {
  if (indices.empty()) return;
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(part.UniqueCorners.size() - 1),
                      static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
  g_counts.Draws++;
  g_counts.Corners += indices.size();
}

void EndUnlit(UnlitState& s) { EndCulling(s.Cull); }

// The part drawn unlit from its unique corners, one-sided when it is closed,
// opaque and not mirrored (a mirrored or squashed scale turns or loses its
// winding), without fog where it cannot reach (a level cell by cell, its
// near cells first); lighting is left off for the next mesh.
void DrawUnlit(UnlitState& s, const rMeshObj& part, const rMaterial* m, float alpha, bool opaque,
               float handedness, bool level) {
  MeshLightingOff();
  bool textured = false;
  if (m) {
    textured = BindMeshTexture(*m);
    // GL's material is kept as the lit drawing leaves it: it costs nothing.
    SetMeshMaterial(*m, alpha);
    GLfloat colour[4];
    UnlitColour(*m, alpha, s.Ambient, colour);
    glColor4fv(colour);
  } else {
    Untextured();
  }
  if (!MeshTablesReady(part, textured)) {
    // A part made or changed by hand after loading: every corner, both sides.
    if (textured) glTexCoordPointer(2, GL_FLOAT, 0, MeshTexCoords(part, part.TexCoords));
    size_t count = std::min(part.Vertices.size(), part.Normals.size());
    if (textured) count = std::min(count, part.TexCoords.size() / 2);
    if (count == 0) return;
    SetCulling(s.Cull, false, s.Cull.Clockwise);
    s.Fog->Full();
    glVertexPointer(3, GL_FLOAT, 0, part.Vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    g_counts.Draws++;
    g_counts.Corners += count;
    return;
  }
  if (part.Drawn == 0) return;
  if (textured) glTexCoordPointer(2, GL_FLOAT, 0, MeshTexCoords(part, part.UniqueTexCoords));
  bool cull = part.Closed && opaque && handedness != 0;
  SetCulling(s.Cull, cull, part.ClockwiseOut == (handedness > 0));
  glVertexPointer(3, GL_FLOAT, 0, part.UniqueCorners.data());
  s.Fog->Look();
  if (!level) {
    s.Fog->For(part.FogCells.Bounds);
    DrawIndexed(part, part.Indices);
    return;
  }
  if (!s.Fog->Split(part.FogCells, part.Indices, g_nearer, g_fogged)) {
    s.Fog->Full();
    DrawIndexed(part, part.Indices);
    return;
  }
  s.Fog->Near();
  DrawIndexed(part, g_nearer);
  s.Fog->Full();
  DrawIndexed(part, g_fogged);
}

float Handedness(const Vector& scale) { return scale.X * scale.Y * scale.Z; }

// The unlit drawing's tables of a loaded part (see rMeshObj).
// The corners a part draws: whole triangles that have normals, and
// coordinates when textured.
size_t DrawnCorners(const rMeshObj& o, bool textured) {
  size_t drawn = std::min(o.Vertices.size(), o.Normals.size());
  if (textured) drawn = std::min(drawn, o.TexCoords.size() / 2);
  return drawn - drawn % 3;
}

void BuildTables(rMeshObj& o, bool textured) {
  o.Drawn = DrawnCorners(o, textured);
  // Keyed by the numbers' bits, so that a NaN from a broken file is a
  // number like any other to the maps.
  auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  using Key = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
  std::map<Key, uint32_t> unique;
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> places;
  std::vector<uint32_t> place(o.Drawn);
  o.Indices.reserve(o.Drawn);
  for (size_t i = 0; i < o.Drawn; i++) {
    const Vector& v = o.Vertices[i];
    float u = 0, t = 0;
    if (i * 2 + 1 < o.TexCoords.size()) u = o.TexCoords[i * 2], t = o.TexCoords[i * 2 + 1];
    auto [at, added] = unique.try_emplace(Key{bits(v.X), bits(v.Y), bits(v.Z), bits(u), bits(t)}, static_cast<uint32_t>(o.UniqueCorners.size()));
    if (added) {
      o.UniqueCorners.push_back(v);
      o.UniqueTexCoords.push_back(u);
      o.UniqueTexCoords.push_back(t);
    }
    o.Indices.push_back(at->second);
    place[i] = places.try_emplace({bits(v.X), bits(v.Y), bits(v.Z)}, static_cast<uint32_t>(places.size())).first->second;
  }
  // Closed: every edge between two places is run once each way, by
  // triangles with area, and the enclosed volume is not zero.
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  double volume = 0;
  bool closed = o.Drawn > 0;
  for (size_t i = 0; closed && i < o.Drawn; i += 3) {
    const Vector &a = o.Vertices[i], &b = o.Vertices[i + 1], &c = o.Vertices[i + 2];
    if (o.Normals[i].vsize() == 0) closed = false;
    Vector n = vector::Cross(b, c);
    volume += static_cast<double>(a.X * n.X + a.Y * n.Y + a.Z * n.Z);
    for (int k = 0; k < 3; k++) {
      uint32_t from = place[i + k], to = place[i + (k + 1) % 3];
      if (++edges[{from, to}] > 1) closed = false;
    }
  }
  for (const auto& [edge, n] : edges)
    if (!closed || edges.count({edge.second, edge.first}) == 0) closed = false;
  o.Closed = closed && volume != 0;
  // Counter-clockwise corners seen from outside make a positive volume.
  o.ClockwiseOut = volume < 0;
  o.FogCells = fog_reach::MakeCells(o.UniqueCorners, o.Indices, kFogCell);
}

}  // namespace

void PartChain(const rMesh& mesh, const rMeshObj& part, std::vector<const rMeshObj*>& out) {
  out.clear();
  out.push_back(&part);
  for (;;) {
    auto parent = mesh.Objects.find(out.back()->ParentName);
    if (parent == mesh.Objects.end()) break;
    if (std::find(out.begin(), out.end(), &parent->second) != out.end()) break;
    out.push_back(&parent->second);
  }
}

bool MeshTextured(const rMaterial& m) { return m.Texture && m.Texture->TexSlot < subs::TexNames.size(); }

// The texture coordinates GL reads for the part: its own, or a copy scrolled
// by one texture width every 5 seconds of game time ("#V" wins over "#U").
const float* MeshTexCoords(const rMeshObj& part, const std::vector<float>& coords) {
  bool scrollV = Has(part.MaterialName, "#V");
  bool scrollU = !scrollV && Has(part.MaterialName, "#U");
  if (!scrollU && !scrollV) return coords.data();
  float t = subs::GameTime() / 5.0f;
  float f = t - std::floor(t);
  g_scrolled.assign(coords.begin(), coords.end());
  for (size_t i = scrollV ? 1 : 0; i < g_scrolled.size(); i += 2) {
    float c = g_scrolled[i] - f;
    if (c < 0) c += 1;
    g_scrolled[i] = c;
  }
  return g_scrolled.data();
}

bool BindMeshTexture(const rMaterial& m) {
  if (!MeshTextured(m)) {
    Untextured();
    return false;
  }
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, subs::TexNames[m.Texture->TexSlot]);
  return true;
}

void SetMeshMaterial(const rMaterial& m, float alpha) {
  const GLfloat diffuse[4] = {m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3] * alpha};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_EMISSION, m.Emission);
  glMaterialfv(GL_FRONT, GL_SPECULAR, m.Specular);
  // GL refuses a shininess outside 0..128; a file's odd value is kept in range.
  float shininess = m.Shininess >= 0 ? std::min(m.Shininess, 128.0f) : 0.0f;
  glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

bool MeshTablesReady(const rMeshObj& part, bool textured) {
  return part.Indices.size() == part.Drawn && part.Drawn == DrawnCorners(part, textured) &&
         part.UniqueTexCoords.size() == part.UniqueCorners.size() * 2;
}

void UnlitColour(const rMaterial& m, float alpha, const float ambient[4], float out[4]) {
  for (int c = 0; c < 3; c++) out[c] = std::clamp(m.Emission[c] + ambient[c] * m.Diffuse[c], 0.0f, 1.0f);
  out[3] = std::clamp(m.Diffuse[3] * alpha, 0.0f, 1.0f);
}

void SetCulling(CullState& s, bool cull, bool clockwise) {
  if (cull && clockwise != s.Clockwise) glFrontFace((s.Clockwise = clockwise) ? GL_CW : GL_CCW);
  if (cull == s.Culling) return;
  s.Culling = cull;
  if (cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

void EndCulling(CullState& s) {
  SetCulling(s, false, s.Clockwise);
  if (s.Clockwise) glFrontFace(GL_CCW);
  s.Clockwise = false;
}

void SetMeshDrawing(MeshDrawing way) { g_drawing = way; }
MeshDrawing CurrentMeshDrawing() { return g_drawing; }

// What mesh drawing turned off, to turn back on; and the colour it found.
struct LightingOff {
  bool Off = false, Lighting = false, Normals = false;
  GLfloat Colour[4] = {1, 1, 1, 1};
} g_off;

void MeshLightingOff() {
  // Whoever drew since may have turned lighting or the normals back on.
  if (g_off.Off && !glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_NORMAL_ARRAY)) return;
  if (!g_off.Off) {
    g_off.Normals = glIsEnabled(GL_NORMAL_ARRAY);
    glGetFloatv(GL_CURRENT_COLOR, g_off.Colour);
  }
  g_off.Lighting = g_off.Lighting || glIsEnabled(GL_LIGHTING);
  g_off.Normals = g_off.Normals || glIsEnabled(GL_NORMAL_ARRAY);
  glDisable(GL_LIGHTING);
  // No normals are read: nothing would point the array at the part drawn.
  glDisableClientState(GL_NORMAL_ARRAY);
  g_off.Off = true;
}

void RestoreMeshLighting() {
  if (!g_off.Off) return;
  if (g_off.Lighting) glEnable(GL_LIGHTING);
  if (g_off.Normals) glEnableClientState(GL_NORMAL_ARRAY);
  glColor4fv(g_off.Colour);
  g_off = LightingOff{};
}

MeshCounts& MeshCounters() { return g_counts; }

void SetRenderStyle(int style) {
  auto depthAndBlend = [](bool depthTest, GLenum source, GLenum destination) {
    if (depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    glBlendFunc(source, destination);
  };
  switch (style) {
    case 0: depthAndBlend(true, GL_ONE, GL_ZERO); break;
    case 1: depthAndBlend(false, GL_SRC_ALPHA, GL_ONE); break;
    case 2: depthAndBlend(false, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO); break;
    case 3: depthAndBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case 4:
      depthAndBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glAlphaFunc(GL_GREATER, 0);
      glEnable(GL_ALPHA_TEST);
      break;
    default: break;
  }
}

void rMesh::Load(const std::string& fileName) {
  MeshFile file;
  file.Load(fileName);

  for (auto& [name, fm] : file.Materials) {
    rMaterial& m = Materials[name];
    m = rMaterial{};
    std::copy(std::begin(fm.Diffuse), std::end(fm.Diffuse), m.Diffuse);
    std::copy(std::begin(fm.Specular), std::end(fm.Specular), m.Specular);
    std::copy(std::begin(fm.Emission), std::end(fm.Emission), m.Emission);
    m.Shininess = fm.Shininess;
    m.TextureName = fm.TextureName;
    if (!m.TextureName.empty()) m.Texture = subs::LoadTexture(m.TextureName);
  }

  for (auto& [name, fo] : file.Objects) {
    rMeshObj& o = Objects[name];
    o = rMeshObj{};
    o.Location = {subs::about(fo.Location.X), subs::about(fo.Location.Y), subs::about(fo.Location.Z)};
    o.BaseLocation = o.Location;
    o.TexCoords = std::move(fo.TexCoords);
    o.MaterialName = std::move(fo.MaterialName);
    o.ParentName = std::move(fo.ParentName);

    size_t corners = fo.Vertices.size() / 3;
    o.Vertices.reserve(corners);
    for (size_t i = 0; i + 2 < fo.Vertices.size(); i += 3)
      o.Vertices.push_back({fo.Vertices[i], fo.Vertices[i + 1], fo.Vertices[i + 2]});
    for (const Vector& v : o.Vertices) o.Reach = std::max(o.Reach, v.vsize());
    o.Normals.reserve(o.Vertices.size());
    for (size_t i = 0; i + 2 < o.Vertices.size(); i += 3) {
      const Vector& v0 = o.Vertices[i];
      const Vector& v1 = o.Vertices[i + 1];
      const Vector& v2 = o.Vertices[i + 2];
      // Zero for a triangle without area (unit() of a zero vector is zero).
      Vector n = vector::Cross(v0 - v1, v2 - v1).unit();
      o.Normals.insert(o.Normals.end(), 3, n);
    }
    auto material = Materials.find(o.MaterialName);
    BuildTables(o, material != Materials.end() && MeshTextured(material->second));
  }
  // Each part's reach beyond the offsets of its chain of parents.
  std::vector<const rMeshObj*> chain;
  for (const auto& [name, o] : Objects) {
    PartChain(*this, o, chain);
    float reach = o.Reach;
    for (const rMeshObj* n : chain) reach += n->Location.vsize();
    Reach = std::max(Reach, reach);
  }
}

namespace {

// Drawing opaque: the depth test on and nothing blended in. The blend
// factors are handed back for a caller that changes and restores them.
bool DrawsOpaque(GLint* source, GLint* destination) {
  *source = GL_ONE, *destination = GL_ZERO;
  glGetIntegerv(GL_BLEND_SRC, source);
  glGetIntegerv(GL_BLEND_DST, destination);
  return *source == GL_ONE && *destination == GL_ZERO && glIsEnabled(GL_DEPTH_TEST);
}

const rMaterial* PartMaterial(const rMesh& mesh, const rMeshObj& part) {
  auto material = mesh.Materials.find(part.MaterialName);
  return material != mesh.Materials.end() ? &material->second : nullptr;
}

// One part under the matrix already set: unlit when drawn fast, lit through
// its material the reference way.
void DrawPart(UnlitState& unlit, const rMeshObj& part, const rMaterial* m, float alpha, bool opaque,
              float handedness, bool level = false) {
  if (g_drawing == MeshDrawing::Fast) {
    DrawUnlit(unlit, part, m, alpha, opaque, handedness, level);
    return;
  }
  size_t covered = part.Vertices.size();
  if (m) {
    covered = BindMaterialTexture(part, *m);
    SetMeshMaterial(*m, alpha);
  } else {
    Untextured();
  }
  DrawTriangles(part, covered);
}

}  // namespace

void DrawMesh(rMesh* mesh, const Vector& location, const Rotator& rotation, const Vector& scale,
              float alpha) {
  // Not "!(alpha > 0)": a NaN alpha draws.
  if (!mesh || alpha <= 0) return;
  glPushMatrix();
  glTranslatef(location.X, location.Y, location.Z);
  glRotatef(rotation.Pitch * kUnitsToDegrees, 1, 0, 0);
  glRotatef(rotation.Yaw * kUnitsToDegrees, 0, 1, 0);
  glRotatef(rotation.Roll * kUnitsToDegrees, 0, 0, 1);
  glScalef(scale.X, scale.Y, scale.Z);
  GLint source, destination;
  bool opaque = DrawsOpaque(&source, &destination);
  float handedness = Handedness(scale);
  fog_reach::Switch fog;
  UnlitState unlit = BeginUnlit(fog);

  for (const auto& [name, part] : mesh->Objects) {
    glPushMatrix();
    PartChain(*mesh, part, g_chain);
    for (auto node = g_chain.rbegin(); node != g_chain.rend(); ++node) {
      const rMeshObj& n = **node;
      glTranslatef(n.Location.X, n.Location.Y, n.Location.Z);
      glRotatef(n.Rotation.Roll * kUnitsToDegrees, 0, 0, 1);
      glRotatef(n.Rotation.Yaw * kUnitsToDegrees, 0, 1, 0);
      glRotatef(n.Rotation.Pitch * kUnitsToDegrees, 1, 0, 0);
    }
    DrawPart(unlit, part, PartMaterial(*mesh, part), alpha, opaque, handedness);
    glPopMatrix();
  }
  EndUnlit(unlit);
  glPopMatrix();
}

void DrawLevel(rMesh* mesh, const Vector& scale) {
  if (!mesh) return;
  glPushMatrix();
  glScalef(scale.X, scale.Y, scale.Z);
  GLint source, destination;
  bool opaque = DrawsOpaque(&source, &destination);
  float handedness = Handedness(scale);
  fog_reach::Switch fog;
  UnlitState unlit = BeginUnlit(fog);

  for (const auto& [name, part] : mesh->Objects) {
    glPushMatrix();
    glTranslatef(part.Location.X, part.Location.Y, part.Location.Z);
    const rMaterial* m = PartMaterial(*mesh, part);
    bool additive = m && Has(part.MaterialName, "#A");
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawPart(unlit, part, m, 1.0f, opaque && !additive, handedness, true);
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    glPopMatrix();
  }
  EndUnlit(unlit);
  glPopMatrix();
}
