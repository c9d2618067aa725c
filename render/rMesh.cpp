// Render meshes and their drawing (placeholder until the drawer lands).
#include "render/rMesh.h"

void rMesh::Load(const std::string&) {}
void DrawMesh(rMesh*, const Vector&, const Rotator&, const Vector&, float) {}
void DrawLevel(rMesh*, const Vector&) {}
