// MeshBuilder: makes mesh files from simple solids (boxes, cylinders, cones,
// spheres, quads) for the data baker. Triangles are wound so that the game's
// flat normals point away from each solid's centre (outward), which is what
// the lighting needs.
#pragma once

#include <string>
#include <vector>

#include "math/vector.h"
#include "render/v2Mesh.h"

class MeshBuilder {
 public:
  // A material: diffuse colour, specular, emission, shininess, texture file.
  void AddMaterial(const std::string& name, const Color& diffuse, const Color& specular = {0, 0, 0, 1},
                   const Color& emission = {0, 0, 0, 1}, float shininess = 0,
                   const std::string& texture = "");
  // Starts a part; the solids that follow belong to it. Location is the
  // part's offset from its parent (animations move parts about that point);
  // vertices are given relative to it.
  void BeginPart(const std::string& name, const std::string& material, const std::string& parent = "",
                 const Vector& location = {0, 0, 0});

  // One triangle; flipped when needed so that its normal points along `outward`.
  void Triangle(const Vector& a, const Vector& b, const Vector& c, const Vector& outward,
                float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 0, float u2 = 0, float v2 = 1);
  // A quad a-b-c-d (in order round its edge), facing `outward`; texture 0..uRepeat x 0..vRepeat.
  void Quad(const Vector& a, const Vector& b, const Vector& c, const Vector& d, const Vector& outward,
            float uRepeat = 1, float vRepeat = 1);
  // An axis-aligned box from its centre and half extents.
  void Box(const Vector& centre, const Vector& half, float uvScale = 0);
  // A cylinder along X (wheels, barrels): centre, radius, half length, sides.
  void CylinderX(const Vector& centre, float radius, float halfLength, int sides);
  // A cylinder along Y (towers): centre of the base, radius, height, sides.
  void CylinderY(const Vector& base, float radius, float height, int sides);
  // A cylinder along Z (gun barrels, exhausts): centre, radius, half length.
  void CylinderZ(const Vector& centre, float radius, float halfLength, int sides);
  // A cone along Y from a base circle to an apex.
  void ConeY(const Vector& base, float radius, float height, int sides);
  // A UV sphere, optionally squashed per axis.
  void Sphere(const Vector& centre, const Vector& radii, int slices, int stacks);
  // A flat ring in the XZ plane (shock waves), facing up.
  void RingY(const Vector& centre, float inner, float outer, int sides);

  std::string Encode() const;
  int TriangleCount() const;

 private:
  std::vector<NamedMaterial> materials_;
  std::vector<NamedObject> objects_;
  MeshObject& Current();
};
