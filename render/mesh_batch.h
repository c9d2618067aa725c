// Mesh batches: many copies of one mesh (sparks, flames, debris) posed on
// the CPU into one vertex array and drawn with one GL call per part, instead
// of one call per copy. Copies wait in a pending batch per mesh and render
// style while the world manager runs through batched actors; before any
// actor that draws on its own, and at the end of the 3D pass, every pending
// batch is drawn in one pass: opaque first, then the rest by texture, unlit
// and with lighting switched off once. (Drawn the reference way, see
// MeshDrawing, each run of one mesh and style is its own batch, lit.)
#pragma once

#include <cstddef>

#include "math/vector.h"

struct rMesh;

namespace mesh_batch {

// Whether a mesh drawn in a render style can join a batch: every part has
// its material, and copies may be drawn part by part and apart from the
// actors of other kinds around them (the opaque and additive styles; the
// reference way also takes any style for a one-part mesh).
bool Takes(const rMesh* mesh, int style);
// Adds one copy of the mesh in the style, posed as DrawMesh would pose it.
void Add(rMesh* mesh, int style, const Vector& location, const Rotator& rotation, const Vector& scale,
         float alpha);
// Draws the pending batches, if any, and turns lighting back on.
void Flush();
// Forgets the pending batches without drawing them (the world is going away).
void Drop();

// GL draw calls made by batches since the last reset, for tests and benchmarks.
size_t Draws();
void ResetDraws();

}  // namespace mesh_batch
