// The prop shop's kit: the materials and solids that shots, traps, items and
// effects are made of, and the glow pictures their additive parts sample.
//
// Effects draw additively without depth test, so every glowing part is a
// dark, nearly unlit material whose emission carries the colour, on a soft
// greyscale picture that falls off to pure black (which adds nothing). Solid
// props (shots, traps, items, debris) are lit materials, but the arena's lamp
// barely reaches them, so their colour comes mostly from emission, stepped
// by the way each face turns; that also keeps them readable in fog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "math/vector.h"
#include "tools/baker/baker.h"
#include "tools/baker/mesh_builder.h"

namespace props {

// The pictures of tex/ that the props name (written by Textures).
inline const std::string kGlowTex = "fx_glow.bmp";          // round soft glow
inline const std::string kStarTex = "fx_star.bmp";          // glow with four long rays
inline const std::string kFlameTex = "fx_flame.bmp";        // a flame tongue, u across, v from the nozzle
inline const std::string kRingTex = "fx_ring.bmp";          // a ring's band, v from inner to outer edge
inline const std::string kBeamTex = "fx_beam.bmp";          // a light column, u across, v up
inline const std::string kStreakTex = "fx_streaks.bmp";     // rising streaks round a tube, v up
inline const std::string kSparkleTex = "fx_sparkle.bmp";    // scattered motes, tiles both ways
inline const std::string kFireballTex = "fx_fireball.bmp";  // a coloured, billowing fireball
inline const std::string kHazardTex = "trap_band.bmp";      // yellow and black warning stripes
inline const std::string kWaveTex = "fx_wave.bmp";          // the outer part of a ring's band, v from 15.3 to 17.3 of 17.3
inline const std::string kSparkTex = "fx_spark.bmp";        // a hot streak, u from tail to head, v across

// Writes every picture above into tex/.
void Textures(const bake::Out& out);

// Triangles gathered before they go into a part, so that a solid can be
// split by the way its faces turn (ShadedPart). Each keeps the side it faces.
struct Tris {
  struct Tri {
    Vector p[3];
    float uv[6];
    Vector outward;
  };
  std::vector<Tri> list;

  void Triangle(const Vector& a, const Vector& b, const Vector& c, const Vector& outward, float u0 = 0,
                float v0 = 0, float u1 = 1, float v1 = 0, float u2 = 0, float v2 = 1);
  // a-b-c-d in order round the edge; texture 0..1 from a to c.
  void Quad(const Vector& a, const Vector& b, const Vector& c, const Vector& d, const Vector& outward);
};

// A glowing part and its material of the same name: near-black diffuse
// (alpha 1, so the draw alpha fades it), no specular, the colour in the
// emission, on the texture when one is named.
void GlowPart(MeshBuilder& b, const std::string& name, const Color& emission, const std::string& texture,
              const Tris& tris);

// A solid part in the arena's light. The arena's one lamp hangs high and
// fades fast, so a prop is lit mostly by its own emission: the faces are
// sorted into parts by how they turn to a soft light from above ("name",
// "name_side", "name_under"), each with the colour at that brightness in its
// emission and a little diffuse and specular on top.
void ShadedPart(MeshBuilder& b, const std::string& name, const Color& colour, const Tris& tris,
                float shininess = 30);
// The same with a texture and one brightness for every face (a band round a solid).
void TexturedPart(MeshBuilder& b, const std::string& name, const std::string& material, const Color& colour,
                  const std::string& texture, const Tris& tris);

// A solid of revolution about the X, Y or Z axis through centre. The profile
// is (along the axis, radius) pairs running from the low end round the
// outside to the high end; a radius of 0 closes that end. Texture u goes
// round (0..uRepeat), v along the profile (0..1).
using Profile = std::vector<std::pair<float, float>>;
void Lathe(Tris& t, const Vector& centre, char axis, const Profile& profile, int sides, float uRepeat = 1,
           float phase = 0);

// An axis-aligned box from its centre and half extents.
void Box(Tris& t, const Vector& centre, const Vector& half);

// A flat ring round centre in the plane of the unit vectors e1 and e2,
// facing e1 x e2. Texture u goes round (0..uRepeat), v from inner (0) to outer (1).
void Ring(Tris& t, const Vector& centre, const Vector& e1, const Vector& e2, float inner, float outer,
          int sides, float uRepeat = 1);

// A flat card centred at centre, spanning half1 along the unit vector e1 and
// half2 along e2, facing e1 x e2. Texture 0..1 along each.
void Card(Tris& t, const Vector& centre, const Vector& e1, const Vector& e2, float half1, float half2);

// An open tube about Y (no caps): base centre, radius, height. Texture u
// goes round (0..uRepeat), v up (0..vRepeat).
void TubeY(Tris& t, const Vector& base, float radius, float height, int sides, float uRepeat = 1,
           float vRepeat = 1);

// A flame sheaf: `planes` cards through the Z axis, evenly turned about it,
// each from z0 to z1 and halfWidth either side of the axis; texture u across,
// v from z0 (0) to z1 (1). Seen from any side at least two cards show.
void Sheaf(Tris& t, int planes, float z0, float z1, float halfWidth, float phase = 0);

// The families of props, each writing its meshes into mesh/.
void Weapons(const bake::Out& out);    // shot.msh, trap1.msh, traplight.msh
void Items(const bake::Out& out);      // item_power.msh, item_repair.msh
void Effects(const bake::Out& out);    // light, exp, fire, bfire, cfire, wave, ltower, shockwave, poweref
void Particles(const bake::Out& out);  // spark.msh, gomi.msh

// Writes one mesh into mesh/.
void WriteMesh(const bake::Out& out, const std::string& name, const MeshBuilder& b);

}  // namespace props
