// Render meshes: the in-memory, ready-to-draw form of a mesh file, and the
// drawing of actor meshes (with the parts' parent chain) and level meshes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "math/vector.h"

struct Image;

struct rMaterial {
  float Diffuse[4] = {0, 0, 0, 0};
  float Specular[4] = {0, 0, 0, 0};
  float Emission[4] = {0, 0, 0, 0};
  float Shininess = 0;
  std::string TextureName;
  Image* Texture = nullptr;
};

struct rMeshObj {
  Vector Location;
  Vector BaseLocation;
  Rotator Rotation;
  Rotator BaseRotation;
  std::vector<float> TexCoords;
  std::vector<Vector> Vertices;
  std::vector<Vector> Normals;
  float Reach = 0;  // the farthest corner from the part's own origin
  std::string ParentName;
  std::string MaterialName;
};

struct rMesh {
  std::unordered_map<std::string, rMeshObj> Objects;
  std::unordered_map<std::string, rMaterial> Materials;

  // Fills this empty mesh from the named (already resolved) mesh file.
  void Load(const std::string& fileName);
};

// The part's ancestors and itself, the part first; a name met a second time
// ends the chain, so parent links that loop cannot hang the drawing.
void PartChain(const rMesh& mesh, const rMeshObj& part, std::vector<const rMeshObj*>& out);
// Whether the material has a texture GL knows.
bool MeshTextured(const rMaterial& m);
// The texture coordinates GL reads for a part (scrolled for "#U" and "#V"
// materials); valid until the next call.
const float* MeshTexCoords(const rMeshObj& part);
// Enables and binds the material's texture, or turns texturing off when it
// has none GL knows; returns MeshTextured(m).
bool BindMeshTexture(const rMaterial& m);
// The GL material state of a part drawn with material m at the given alpha.
void SetMeshMaterial(const rMaterial& m, float alpha);

void DrawMesh(rMesh* mesh, const Vector& location, const Rotator& rotation, const Vector& scale,
              float alpha);
void DrawLevel(rMesh* mesh, const Vector& scale);
