// libFuzzer entry for the mesh file reader: any bytes either load or fail
// with the truncation error, never read outside the file or allocate wildly.
// Build by hand, e.g. clang++ -std=c++20 -fsanitize=fuzzer,address -I. \
//   fuzz/mesh_fuzz.cpp render/v2Mesh.cpp core/files.cpp
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/files.h"
#include "render/v2Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/mesh_fuzz_input.msh";
  files::WriteWhole(path, std::string(reinterpret_cast<const char*>(data), size));
  MeshFile file;
  try {
    file.Load(path);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
