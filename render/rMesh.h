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
  std::string ParentName;
  std::string MaterialName;
};

struct rMesh {
  std::unordered_map<std::string, rMeshObj> Objects;
  std::unordered_map<std::string, rMaterial> Materials;

  // Fills this empty mesh from the named (already resolved) mesh file.
  void Load(const std::string& fileName);
};

void DrawMesh(rMesh* mesh, const Vector& location, const Rotator& rotation, const Vector& scale,
              float alpha);
void DrawLevel(rMesh* mesh, const Vector& scale);
