// Animation playback (placeholder until the player lands).
#include "render/Animation.h"

void Animation::Load(const std::string&) {}
void Animation::Clear() { KeyTimes.clear(); KeyEases.clear(); Keys.clear(); }
float Animation::LastTime(const std::string&) const { return 0; }
AnimPose Animation::FrameAnim(const std::string&, float) const { return {}; }
void Animation::AnimateMesh() {}
AnimData Animation::byBytes(const std::string&) { return {}; }
AnimData Animation::Anim(const Vector& location, const Rotator& rotation) { return {rotation, location}; }
AnimData Animation::Anim(float x, float y, float z, float pitch, float yaw, float roll) {
  return {{pitch, yaw, roll}, {x, y, z}};
}

std::string EncodeAnimFile(const std::vector<std::string>&, const std::vector<AnimSequenceRecord>&) {
  return {};
}
