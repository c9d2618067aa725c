// The "V2GLMESH" mesh file: materials and named parts with their triangles,
// as parsed from disk. rMesh::Load turns it into the drawable mesh.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "math/vector.h"

struct Material {
  float Diffuse[4] = {0, 0, 0, 0};
  float Specular[4] = {0, 0, 0, 0};
  float Emission[4] = {0, 0, 0, 0};
  float Shininess = 0;
  std::string TextureName;
};

struct MeshObject {
  Vector Location;
  Rotator Rotation;
  Vector BaseLocation;
  Rotator BaseRotation;
  std::vector<float> Vertices;   // 9 per triangle
  std::vector<float> TexCoords;  // 6 per triangle
  std::string ParentName;
  std::string MaterialName;
};

class MeshFile {
 public:
  std::unordered_map<std::string, Material> Materials;
  std::unordered_map<std::string, MeshObject> Objects;

  // Parses the named file. A missing file or a wrong magic leaves the record
  // empty; a file cut short throws std::runtime_error naming the file.
  void Load(const std::string& fileName);
};

// Writing mesh files (the data baker uses it): records in the order given,
// text blocks laid out so that the reader above gets the names back.
struct NamedMaterial {
  std::string Name;
  Material M;
};
struct NamedObject {
  std::string Name;
  MeshObject O;  // Location, Vertices, TexCoords, ParentName, MaterialName are written
};
std::string EncodeMeshFile(const std::vector<NamedMaterial>& materials,
                           const std::vector<NamedObject>& objects);
