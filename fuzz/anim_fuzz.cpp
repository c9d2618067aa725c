// libFuzzer target for animation files: the bytes as a ".va" file, read by
// the animation reader, then every sequence posed at its keys' times and
// between them onto a mesh with the animated parts, as vehicles are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "fuzz/support.h"
#include "core/world.h"
#include "render/Animation.h"
#include "render/rMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::Put("input.va", data, size);
  Animation anim;
  try {
    anim.Load(path, world::AnimDir);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // A mesh with every part some key names, plus one no key names.
  rMesh mesh;
  mesh.Objects["(not animated)"];
  for (const auto& [name, keys] : anim.Keys)
    for (const AnimPose& pose : keys)
      for (const auto& [part, ignored] : pose) mesh.Objects[part];
  anim.AnimatedMesh = &mesh;

  AnimPose pose;
  for (const auto& [name, times] : anim.KeyTimes) {
    float last = anim.LastTime(name);
    std::set<float> probes = {-1.0f, 0.0f, last, last + 1.0f, last / 2};
    for (size_t i = 0; i < times.size() && i < 8; i++) {
      probes.insert(times[i]);
      if (i + 1 < times.size()) probes.insert((times[i] + times[i + 1]) / 2);
    }
    for (float t : probes) {
      anim.FrameAnim(name, t, &pose);
      anim.Frame = pose;
      anim.AnimateMesh();
    }
  }
  return 0;
}
