// libFuzzer target for mesh files: the bytes as a ".msh" file, read by the
// mesh reader (any bytes either load or fail with the truncation error,
// never read outside the file or allocate wildly), then made into the
// drawable mesh (normals, textures from the image cache) and drawn once as
// an actor's mesh and once as a level on the off-screen GL context.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/mother.h"
#include "fuzz/support.h"
#include "render/rMesh.h"
#include "render/v2Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  std::string path = fuzz::Put("input.msh", data, size);
  MeshFile file;
  try {
    file.Load(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  rMesh mesh;
  mesh.Load(path);
  DrawMesh(&mesh, {0, 0, -200}, {0, 8192, 0}, {1, 1, 1}, 1.0f);
  DrawLevel(&mesh, {1, 1, 1});
  return 0;
}
