// Render meshes: the in-memory, ready-to-draw form of a mesh file, and the
// drawing of actor meshes (with the parts' parent chain) and level meshes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/vector.h"
#include "render/fog_reach.h"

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
  // Made once when the mesh loads, for the unlit drawing: the corners drawn
  // (whole triangles that have normals, and coordinates when textured), the
  // unique corners among them (position and texture coordinates) with an
  // index per corner drawn, and whether the part is closed (every edge shared
  // by exactly two triangles running it in opposite directions), so that its
  // back faces are hidden behind its front faces whenever the depth test is
  // on, and which winding faces out.
  size_t Drawn = 0;
  std::vector<Vector> UniqueCorners;
  std::vector<float> UniqueTexCoords;
  std::vector<uint32_t> Indices;
  bool Closed = false;
  bool ClockwiseOut = false;
  // The same index in cells of the ground with their boxes, so that the
  // level draws what the fog cannot reach without it.
  fog_reach::Cells FogCells;
  std::string ParentName;
  std::string MaterialName;
};

struct rMesh {
  std::unordered_map<std::string, rMeshObj> Objects;
  std::unordered_map<std::string, rMaterial> Materials;
  // How far from the mesh's origin a corner can be, parts' offsets included
  // (as loaded, before any animation).
  float Reach = 0;

  // Fills this empty mesh from the named (already resolved) mesh file.
  void Load(const std::string& fileName);
};

// The part's ancestors and itself, the part first; a name met a second time
// ends the chain, so parent links that loop cannot hang the drawing.
void PartChain(const rMesh& mesh, const rMeshObj& part, std::vector<const rMeshObj*>& out);
// Whether the material has a texture GL knows.
bool MeshTextured(const rMaterial& m);
// The texture coordinates GL reads for a part (scrolled for "#U" and "#V"
// materials), from its coordinates per corner or per unique corner; valid
// until the next call.
const float* MeshTexCoords(const rMeshObj& part, const std::vector<float>& coords);
// Enables and binds the material's texture, or turns texturing off when it
// has none GL knows; returns MeshTextured(m).
bool BindMeshTexture(const rMaterial& m);
// The GL material state of a part drawn with material m at the given alpha.
void SetMeshMaterial(const rMaterial& m, float alpha);

// Whether the part's tables for the unlit drawing (made when the mesh loads)
// fit its corners as they are now; a part made by hand has none.
bool MeshTablesReady(const rMeshObj& part, bool textured);

// The colour a material shows unlit. The game's one light sits far from
// everything it lights, and its attenuation leaves its diffuse and specular
// share below 1/255, so a lit surface shows its emission plus the scene's
// ambient times its diffuse colour, alpha that of the diffuse colour.
void UnlitColour(const rMaterial& m, float alpha, const float ambient[4], float out[4]);

// The face culling unlit drawing leaves GL in, so that neighbouring closed
// parts facing the same way change nothing between their draws: both sides
// drawn, or one side with the given winding out front.
struct CullState {
  bool Culling = false;
  bool Clockwise = false;
};
void SetCulling(CullState& s, bool cull, bool clockwise);
// Both sides drawn again and GL's default winding, for whoever draws next.
void EndCulling(CullState& s);

// How meshes are drawn. Fast: unlit, indexed, closed opaque parts one-sided,
// the batched effects of a run merged into one pass. Reference: lit with
// normals, two-sided, each run of one mesh its own batch, as the game drew
// before; kept to compare pictures and speed frame by frame in one build.
enum class MeshDrawing { Fast, Reference };
void SetMeshDrawing(MeshDrawing way);
MeshDrawing CurrentMeshDrawing();

// Mesh drawing turns GL lighting off for unlit drawing and leaves it off
// for the next mesh; this turns it back on (called before any actor that
// may draw on its own, and at the end of the 3D pass).
void MeshLightingOff();
void RestoreMeshLighting();

// Every mesh draw call (single meshes, the level, batches) and the corners
// it submitted, since the last reset, for tests and benchmarks.
struct MeshCounts {
  size_t Draws = 0;
  size_t Corners = 0;
};
MeshCounts& MeshCounters();

// The GL state of a render style: depth test and blending (4 also turns
// on the alpha test).
void SetRenderStyle(int style);

void DrawMesh(rMesh* mesh, const Vector& location, const Rotator& rotation, const Vector& scale,
              float alpha);
void DrawLevel(rMesh* mesh, const Vector& scale);
