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
// Adds one copy of the mesh in the style, posed as DrawMesh would pose it;
// eachView for a copy whose pose depends on the view's camera (one facing it).
void Add(rMesh* mesh, int style, const Vector& location, const Rotator& rotation, const Vector& scale,
         float alpha, bool eachView = false);
// The same, turned so that its +Z axis points along a direction, as DrawMesh
// would pose it with direction.toRot() but without working out the angles;
// a zero direction keeps +Z.
void AddAlong(rMesh* mesh, int style, const Vector& location, const Vector& direction, const Vector& scale,
              float alpha);
// Draws the pending batches, if any, and turns lighting back on.
void Flush();
// Forgets the pending batches without drawing them (the world is going away).
void Drop();

// A shared screen poses the copies once for all its views (drawn the fast
// way): after KeepForViews the first view's passes are kept, all but the
// copies added for each view; after DrawKeptAgain each flush of the next
// view draws what the same flush of the first drew, with the copies added
// for that view, and Add ignores the others (the world is the same; only
// the camera moved). EndViews forgets what was kept. Copies kept are drawn
// in every view, seen or not.
void KeepForViews();
void DrawKeptAgain();
void EndViews();
bool DrawingKeptAgain();
// Off: every view poses its copies itself, as a single view does (for the
// tests and benchmarks that compare the two).
void SetPoseOnce(bool once);

// GL draw calls made by batches since the last reset, for tests and benchmarks.
size_t Draws();
void ResetDraws();

}  // namespace mesh_batch
