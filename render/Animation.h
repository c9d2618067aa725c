// Key-framed animation of a mesh's parts: the "V2GLANIM" reader, the pose of
// a sequence at a given time, and the writing of that pose into a mesh.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/vector.h"

struct rMesh;

struct AnimData {
  Rotator Rotation;
  Vector Location;
};

using AnimPose = std::unordered_map<std::string, AnimData>;

class Animation {
 public:
  std::unordered_map<std::string, std::vector<float>> KeyTimes;
  std::unordered_map<std::string, std::vector<float>> KeyEases;
  std::unordered_map<std::string, std::vector<AnimPose>> Keys;
  AnimPose Frame;
  rMesh* AnimatedMesh = nullptr;

  // Replaces the sequences with those of the file (searched in the folders
  // given, the animation folders for an actor). A file cut short throws std::runtime_error naming the file.
  void Load(const std::string& fileName, const std::vector<std::string>& dirs);
  void Clear();
  float LastTime(const std::string& sequence) const;
  AnimPose FrameAnim(const std::string& sequence, float time) const;
  // The same pose written into *out, reusing its entries (no allocation once
  // the parts are known): the form for the per-frame path.
  void FrameAnim(const std::string& sequence, float time, AnimPose* out) const;
  void AnimateMesh();

  static AnimData byBytes(const std::string& bytes);
  static AnimData Anim(const Vector& location, const Rotator& rotation);
  static AnimData Anim(float x, float y, float z, float pitch, float yaw, float roll);
};

// Writing animation files (the data baker uses it).
struct AnimKeyRecord {
  float Time = 0;
  float Ease = 0;
  std::vector<AnimData> Poses;  // one per part name, in the order of the part names
};
struct AnimSequenceRecord {
  std::string Name;
  std::vector<AnimKeyRecord> Keys;
};
std::string EncodeAnimFile(const std::vector<std::string>& partNames,
                           const std::vector<AnimSequenceRecord>& sequences);
