// Mesh batches: many copies of one mesh (sparks, flames,
// debris) posed on the CPU into one vertex array and drawn with one GL call,
// instead of one call per copy. The world manager draws the batch before any
// actor that draws on its own, so the picture keeps the actors' order.
#pragma once

#include <cstddef>

#include "math/vector.h"

struct rMesh;

namespace mesh_batch {

// Whether a mesh drawn in a render style can join a batch: every part has
// its material, and copies may be drawn part by part (one part, or the
// opaque and additive styles, where the order of drawing does not count).
bool Takes(const rMesh* mesh, int style);
// Whether the pending batch is of this mesh drawn in this render style.
bool Continues(const rMesh* mesh, int style);
// Starts a batch of the mesh in the style (after drawing any pending one);
// the caller sets the style's GL state right after.
void Start(rMesh* mesh, int style);
// Adds one copy to the started batch, posed as DrawMesh would pose it.
void Add(const Vector& location, const Rotator& rotation, const Vector& scale, float alpha);
// Draws the pending batch, if any, under the current GL state.
void Flush();
// Forgets the pending batch without drawing it (the world is going away).
void Drop();

// GL draw calls made by batches since the last reset, for tests and benchmarks.
size_t Draws();
void ResetDraws();

}  // namespace mesh_batch
