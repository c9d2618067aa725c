// Encoding and decoding of stage files.
#include "arena/stage_file.h"

#include <cstring>

#include "math/bytes.h"

namespace {

// Turns a stage into bytes and back. A seven-byte header of lengths, fog flag and counts comes
// first, then the three texts run together, then floats. Nothing marks where a part ends, so
// writer and reader must go through the fields in the same order. DecodeStage checks the sizes up
// front, and the Reader's getters rely on that.
void PutFloat(std::string& out, float v) { bytes::PutF32(out, v); }

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  // Subtracting avoids a sum that could overflow; it works because at never passes the end, as
  // DecodeStage reads only what a successful check has covered.
  bool Has(size_t n) const { return n <= bytes.size() - at; }
  uint8_t Byte() { return static_cast<uint8_t>(bytes[at++]); }
  std::string Text(size_t n) {
    std::string s = bytes.substr(at, n);
    at += n;
    return s;
  }
  float Float() {
    float v = bytes::F32(this->bytes, at);
    at += 4;
    return v;
  }
  Vector Vec() {
    float x = Float(), y = Float(), z = Float();
    return {x, y, z};
  }
};

}  // namespace

std::string EncodeStage(const StageFile& s) {
  std::string out;
  // A length of 200 may turn negative as a char; Reader::Byte casts it back to 200.
  auto len = [](size_t n) { return static_cast<char>(n > 255 ? 255 : n); };
  std::string mesh = s.LevelMesh.substr(0, 255), next = s.NextStage.substr(0, 255),
              title = s.Title.substr(0, 255);
  size_t in = s.InAreas.size() > 255 ? 255 : s.InAreas.size();
  size_t outAreas = s.OutAreas.size() > 255 ? 255 : s.OutAreas.size();
  out += len(mesh.size());
  out += len(next.size());
  out += len(title.size());
  out += static_cast<char>(s.bFog ? 1 : 0);
  out += len(in);
  out += len(outAreas);
  out += static_cast<char>(s.EnemyNum);
  out += mesh + next + title;
  PutFloat(out, s.FogStart);
  PutFloat(out, s.FogEnd);
  PutFloat(out, s.Scale);
  for (float c : s.BackColor) PutFloat(out, c);
  // All three starts are written whatever EnemyNum says, which keeps this part at a fixed size.
  for (const Vector& v : s.EnemyStart) {
    PutFloat(out, v.X);
    PutFloat(out, v.Y);
    PutFloat(out, v.Z);
  }
  PutFloat(out, s.PlayerStart.X);
  PutFloat(out, s.PlayerStart.Y);
  PutFloat(out, s.PlayerStart.Z);
  for (size_t i = 0; i < in; i++)
    for (float f : s.InAreas[i]) PutFloat(out, f);
  for (size_t i = 0; i < outAreas; i++)
    for (float f : s.OutAreas[i]) PutFloat(out, f);
  return out;
}

bool DecodeStage(const std::string& bytes, StageFile* out) {
  Reader r{bytes};
  if (!r.Has(7)) return false;
  size_t l1 = r.Byte(), l2 = r.Byte(), l3 = r.Byte();
  bool fog = r.Byte() != 0;
  size_t n1 = r.Byte(), n2 = r.Byte();
  uint8_t enemies = r.Byte();
  if (enemies > 3) return false;
  // The 72 bytes are 18 floats: fog and scale 3, colour 3, enemy starts 9, player start 3. Each
  // area adds 16, so texts of 5, 0 and 4 bytes with two areas need 9 + 72 + 32 = 113 bytes after
  // the header.
  if (!r.Has(l1 + l2 + l3 + 72 + 16 * (n1 + n2))) return false;
  StageFile s;
  s.bFog = fog;
  s.EnemyNum = enemies;
  s.LevelMesh = r.Text(l1);
  s.NextStage = r.Text(l2);
  s.Title = r.Text(l3);
  s.FogStart = r.Float();
  s.FogEnd = r.Float();
  s.Scale = r.Float();
  for (float& c : s.BackColor) c = r.Float();
  for (Vector& v : s.EnemyStart) v = r.Vec();
  s.PlayerStart = r.Vec();
  for (size_t i = 0; i < n1; i++) s.InAreas.push_back({r.Float(), r.Float(), r.Float(), r.Float()});
  for (size_t i = 0; i < n2; i++) s.OutAreas.push_back({r.Float(), r.Float(), r.Float(), r.Float()});
  *out = std::move(s);
  return true;
}
