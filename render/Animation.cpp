// The animation player: reading "V2GLANIM" files into named sequences of
// keys, the pose of a sequence at a given time (nearest keys, eased, the
// shorter way round for rotations), writing that pose into the mesh's parts,
// and writing animation files for the data baker.
#include "render/Animation.h"
#include "platform/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>

#include "platform/files.h"
#include "math/bytes.h"
#include "render/rMesh.h"

namespace {

constexpr char kMagic[] = "V2GLANIM";
constexpr size_t kMagicSize = 8;
constexpr size_t kPoseSize = 24;

// Reads the file front to back; every read first checks that the bytes are
// there, so no count from the file can make us size anything past its end.
class AnimReader {
 public:
  AnimReader(const std::string& bytes, const std::string& fileName)
      : bytes_(bytes), fileName_(fileName) {}

  size_t Left() const { return bytes_.size() - pos_; }

  void Need(uint64_t n) const {
    if (n > Left()) Truncated();
  }
  // count records of size bytes each, checked without overflowing.
  void NeedRecords(uint64_t count, uint64_t size) const {
    if (count > Left() / size) Truncated();
  }
  [[noreturn]] void Truncated() const {
    throw std::runtime_error(fileName_ + ": truncated animation file");
  }
  uint32_t U32() {
    Need(4);
    uint32_t v = bytes::U32(bytes_, pos_);
    pos_ += 4;
    return v;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string Bytes(uint64_t n) {
    Need(n);
    std::string out = bytes_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return out;
  }

 private:
  const std::string& bytes_;
  const std::string& fileName_;
  size_t pos_ = kMagicSize;
};


// One rotation component the shorter way round, not wrapped back into a turn.
float TurnBetween(float p, float n, float s) {
  if (n - p >= 32768) return (p + 65536) * (1 - s) + n * s;
  if (p - n >= 32768) return p * (1 - s) + (n + 65536) * s;
  return p * (1 - s) + n * s;
}

void PutU32(std::string* out, uint32_t v) { bytes::PutU32(*out, v); }

void PutF32(std::string* out, float f) { bytes::PutF32(*out, f); }

// A name the file can carry: one line, no line break inside.
void CheckName(const std::string& name, const char* what) {
  if (name.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument(std::string(what) + " \"" + name + "\" holds a line break");
}

}  // namespace

void Animation::Load(const std::string& fileName, const std::vector<std::string>& dirs) {
  if (fileName.empty()) return;
  std::string path;
  files::Find(fileName, dirs, &path);
  // A file we cannot find or read counts as missing: the sequences stay.
  std::string bytes;
  if (path.empty() || !files::ReadNamed(path, files::kAnimation, &bytes)) return;

  Clear();
  if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic) != 0) return;

  AnimReader in(bytes, path);
  uint32_t seqBytes = in.U32();
  uint32_t partBytes = in.U32();
  std::vector<std::string> sequences = text::SplitLines(in.Bytes(seqBytes));
  std::vector<std::string> parts = text::SplitLines(in.Bytes(partBytes));
  const uint64_t keySize = 8 + kPoseSize * static_cast<uint64_t>(parts.size());

  // Filled aside and moved in at the end, so a broken file leaves the record empty.
  decltype(KeyTimes) times;
  decltype(KeyEases) eases;
  decltype(Keys) keys;
  for (const std::string& name : sequences) {
    uint32_t count = in.U32();
    in.NeedRecords(count, keySize);
    // The empty name means "no sequence" to the actor: its record is skipped.
    // A name listed again replaces what the earlier record gave it.
    std::vector<float>* t = nullptr;
    std::vector<float>* e = nullptr;
    std::vector<AnimPose>* k = nullptr;
    if (!name.empty()) {
      t = &times[name];
      e = &eases[name];
      t->clear();
      e->clear();
      t->reserve(count);
      e->reserve(count);
      keys.erase(name);
      if (count > 0 && !parts.empty()) {
        k = &keys[name];
        k->resize(count);
      }
    }
    for (uint32_t i = 0; i < count; i++) {
      float time = in.F32();
      float ease = in.F32();
      if (t) {
        t->push_back(time);
        e->push_back(ease);
      }
      for (const std::string& part : parts) {
        AnimData pose = byBytes(in.Bytes(kPoseSize));
        if (k) (*k)[i][part] = pose;
      }
    }
  }
  KeyTimes = std::move(times);
  KeyEases = std::move(eases);
  Keys = std::move(keys);
}

void Animation::Clear() {
  KeyTimes.clear();
  KeyEases.clear();
  Keys.clear();
}

float Animation::LastTime(const std::string& sequence) const {
  float last = 0;
  auto it = KeyTimes.find(sequence);
  if (it == KeyTimes.end()) return 0;
  for (float t : it->second)
    if (t > last) last = t;
  return last;
}

AnimPose Animation::FrameAnim(const std::string& sequence, float time) const {
  AnimPose pose;
  FrameAnim(sequence, time, &pose);
  return pose;
}

void Animation::FrameAnim(const std::string& sequence, float time, AnimPose* out) const {
  auto seq = Keys.find(sequence);
  auto timesIt = KeyTimes.find(sequence);
  if (seq == Keys.end() || timesIt == KeyTimes.end()) {
    out->clear();
    return;
  }
  const std::vector<AnimPose>& keys = seq->second;
  const std::vector<float>& times = timesIt->second;
  const size_t n = std::min(keys.size(), times.size());
  if (n == 0) {
    out->clear();
    return;
  }

  // The nearest key on either side; ties keep the earlier key.
  const float inf = std::numeric_limits<float>::infinity();
  float above = inf, below = inf;
  size_t next = n, prev = n;
  for (size_t i = 0; i < n; i++) {
    float t = times[i];
    if (t == time) {
      *out = keys[i];
      return;
    }
    if (t > time && t - time < above) {
      above = t - time;
      next = i;
    }
    if (t < time && time - t < below) {
      below = time - t;
      prev = i;
    }
  }
  // Before the first key, after the last, or no usable time at all.
  if (prev == n || next == n) {
    *out = keys[prev != n ? prev : next != n ? next : 0];
    return;
  }

  float s = (time - times[prev]) / (times[next] - times[prev]);
  auto easeIt = KeyEases.find(sequence);
  float e = (easeIt != KeyEases.end() && next < easeIt->second.size()) ? easeIt->second[next] : 0;
  s = e >= 0 ? std::pow(s, 1 + e) : std::pow(s, 1 / (1 - e));

  // Only the mesh's parts that the sequence animates; the map's nodes are
  // reused from frame to frame.
  const AnimPose& first = keys[0];
  auto animated = [&](const std::string& part) {
    return AnimatedMesh && AnimatedMesh->Objects.count(part) && first.count(part) &&
           keys[prev].count(part) && keys[next].count(part);
  };
  for (auto it = out->begin(); it != out->end();) it = animated(it->first) ? std::next(it) : out->erase(it);
  if (!AnimatedMesh) return;
  for (const auto& [part, obj] : AnimatedMesh->Objects) {
    if (!animated(part)) continue;
    const AnimData& p = keys[prev].at(part);
    const AnimData& q = keys[next].at(part);
    AnimData& r = (*out)[part];
    r.Location = p.Location * (1 - s) + q.Location * s;
    r.Rotation.Pitch = TurnBetween(p.Rotation.Pitch, q.Rotation.Pitch, s);
    r.Rotation.Yaw = TurnBetween(p.Rotation.Yaw, q.Rotation.Yaw, s);
    r.Rotation.Roll = TurnBetween(p.Rotation.Roll, q.Rotation.Roll, s);
  }
}

void Animation::AnimateMesh() {
  if (!AnimatedMesh) return;
  for (auto& [part, obj] : AnimatedMesh->Objects) {
    auto pose = Frame.find(part);
    if (pose == Frame.end()) continue;
    obj.Rotation = obj.BaseRotation + pose->second.Rotation;
    obj.Location = obj.BaseLocation + pose->second.Location;
  }
}

AnimData Animation::byBytes(const std::string& bytes) {
  if (bytes.size() != kPoseSize) return {};
  float f[6];
  for (int i = 0; i < 6; i++) f[i] = bytes::F32(bytes, static_cast<size_t>(i) * 4);
  return {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}};
}

AnimData Animation::Anim(const Vector& location, const Rotator& rotation) { return {rotation, location}; }

AnimData Animation::Anim(float x, float y, float z, float pitch, float yaw, float roll) {
  return {{pitch, yaw, roll}, {x, y, z}};
}

std::string EncodeAnimFile(const std::vector<std::string>& partNames,
                           const std::vector<AnimSequenceRecord>& sequences) {
  std::set<std::string> seen;
  std::string seqBlock, partBlock;
  for (const AnimSequenceRecord& seq : sequences) {
    CheckName(seq.Name, "sequence name");
    if (seq.Name.empty()) throw std::invalid_argument("empty sequence name");
    if (!seen.insert(seq.Name).second) throw std::invalid_argument("sequence \"" + seq.Name + "\" listed twice");
    seqBlock += seq.Name + "\n";
  }
  seen.clear();
  for (const std::string& part : partNames) {
    CheckName(part, "part name");
    if (!seen.insert(part).second) throw std::invalid_argument("part \"" + part + "\" listed twice");
    partBlock += part + "\n";
  }

  std::string out(kMagic, kMagicSize);
  PutU32(&out, static_cast<uint32_t>(seqBlock.size()));
  PutU32(&out, static_cast<uint32_t>(partBlock.size()));
  out += seqBlock;
  out += partBlock;
  for (const AnimSequenceRecord& seq : sequences) {
    PutU32(&out, static_cast<uint32_t>(seq.Keys.size()));
    for (const AnimKeyRecord& key : seq.Keys) {
      if (key.Poses.size() != partNames.size())
        throw std::invalid_argument("a key of \"" + seq.Name + "\" has " + std::to_string(key.Poses.size()) +
                                    " poses for " + std::to_string(partNames.size()) + " parts");
      PutF32(&out, key.Time);
      PutF32(&out, key.Ease);
      for (const AnimData& pose : key.Poses) {
        PutF32(&out, pose.Rotation.Pitch);
        PutF32(&out, pose.Rotation.Yaw);
        PutF32(&out, pose.Rotation.Roll);
        PutF32(&out, pose.Location.X);
        PutF32(&out, pose.Location.Y);
        PutF32(&out, pose.Location.Z);
      }
    }
  }
  return out;
}
