// Reader of "V2GLMESH" mesh files (placeholder until the reader lands).
#include "render/v2Mesh.h"

void MeshFile::Load(const std::string&) {}

std::string EncodeMeshFile(const std::vector<NamedMaterial>&, const std::vector<NamedObject>&) {
  return {};
}
