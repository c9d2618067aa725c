// Render meshes: building the drawable mesh from a mesh file (flat normals,
// textures from the image cache) and drawing it with GL vertex arrays, as an
// actor's mesh (its transform, then each part's parent chain, root first) or
// as the level (parts at their offsets only, "#A" parts drawn additively).
#include "render/rMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/actor.h"
#include "core/mother.h"
#include "render/image.h"
#include "render/subs.h"
#include "render/v2Mesh.h"

namespace {

constexpr float kUnitsToDegrees = 360.0f / 65536.0f;

// Scratch kept between draws so that drawing does not allocate per frame.
std::vector<const rMeshObj*> g_chain;
std::vector<float> g_scrolled;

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
  glTexCoordPointer(2, GL_FLOAT, 0, MeshTexCoords(part));
  return part.TexCoords.size() / 2;
}

void DrawTriangles(const rMeshObj& part, size_t covered) {
  size_t count = std::min({part.Vertices.size(), part.Normals.size(), covered});
  if (count == 0) return;
  glNormalPointer(GL_FLOAT, 0, part.Normals.data());
  glVertexPointer(3, GL_FLOAT, 0, part.Vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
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
const float* MeshTexCoords(const rMeshObj& part) {
  bool scrollV = Has(part.MaterialName, "#V");
  bool scrollU = !scrollV && Has(part.MaterialName, "#U");
  if (!scrollU && !scrollV) return part.TexCoords.data();
  float t = Actor::M ? Actor::M->GameTime / 5.0f : 0.0f;
  float f = t - std::floor(t);
  g_scrolled.assign(part.TexCoords.begin(), part.TexCoords.end());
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
    if (!m.TextureName.empty()) m.Texture = mother::LoadImage(m.TextureName);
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
  }
}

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

    size_t covered = part.Vertices.size();
    auto material = mesh->Materials.find(part.MaterialName);
    if (material != mesh->Materials.end()) {
      covered = BindMaterialTexture(part, material->second);
      SetMeshMaterial(material->second, alpha);
    } else {
      Untextured();
    }
    DrawTriangles(part, covered);
    glPopMatrix();
  }
  glPopMatrix();
}

void DrawLevel(rMesh* mesh, const Vector& scale) {
  if (!mesh) return;
  glPushMatrix();
  glScalef(scale.X, scale.Y, scale.Z);
  GLint source = GL_ONE, destination = GL_ZERO;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);

  for (const auto& [name, part] : mesh->Objects) {
    glPushMatrix();
    glTranslatef(part.Location.X, part.Location.Y, part.Location.Z);
    size_t covered = part.Vertices.size();
    auto material = mesh->Materials.find(part.MaterialName);
    if (material != mesh->Materials.end()) {
      covered = BindMaterialTexture(part, material->second);
      SetMeshMaterial(material->second, 1.0f);
      if (Has(part.MaterialName, "#A")) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      Untextured();
    }
    DrawTriangles(part, covered);
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    glPopMatrix();
  }
  glPopMatrix();
}
