// The "V2GLMESH" mesh file: the reader that turns a file into a MeshFile and
// the writer the data baker makes every mesh with. The reader checks every
// count and length against the bytes that are left before it sizes anything,
// so a file cut short (or one that lies about its counts) fails cleanly with
// an error naming the file instead of reading past its end.
#include "render/v2Mesh.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/files.h"
#include "math/bytes.h"

namespace {

constexpr std::string_view kMagic = "V2GLMESH";
constexpr size_t kMaterialFloats = 4 + 4 + 4 + 1;
constexpr uint64_t kTriangleBytes = (9 + 6) * 4;

// Sequential little-endian reads over the whole file; any read past the end
// throws the truncation error.
class Reader {
 public:
  Reader(const std::string& bytes, const std::string& fileName) : bytes_(bytes), fileName_(fileName) {}

  uint64_t Left() const { return bytes_.size() - pos_; }

  void Need(uint64_t count) const {
    if (count > Left()) throw std::runtime_error(fileName_ + ": truncated mesh file");
  }

  std::string_view Bytes(size_t count) {
    Need(count);
    std::string_view out(bytes_.data() + pos_, count);
    pos_ += count;
    return out;
  }

  uint32_t U(int size) {
    return bytes::Get(Bytes(static_cast<size_t>(size)), 0, size);
  }
  uint16_t U16() { return static_cast<uint16_t>(U(2)); }
  uint32_t U32() { return U(4); }
  float F() { return std::bit_cast<float>(U32()); }

  void Floats(float* out, size_t count) {
    for (size_t i = 0; i < count; i++) out[i] = F();
  }

  // A text block of the given length, read into a buffer one byte longer
  // whose last byte is zero.
  std::string Text(uint32_t length) {
    std::string text(Bytes(length));
    text.push_back('\0');
    return text;
  }

 private:
  const std::string& bytes_;
  const std::string& fileName_;
  size_t pos_ = 0;
};

// The first `wanted` lines of a text block. A CR, an LF or a CR LF ends a
// line and is not part of it; a final empty remainder is not a line. Lines
// the block does not have come back empty.
void SplitLines(std::string_view text, std::string_view* lines, size_t wanted) {
  for (size_t i = 0; i < wanted; i++) lines[i] = {};
  size_t found = 0, start = 0, i = 0;
  while (i < text.size() && found < wanted) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines[found++] = text.substr(start, i - start);
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
      start = ++i;
    } else {
      i++;
    }
  }
  if (found < wanted && start < text.size()) lines[found] = text.substr(start);
}

void Put(std::string* out, uint32_t v, int size) { bytes::Put(*out, v, size); }
void PutF(std::string* out, float f) { bytes::PutF32(*out, f); }

// Names are lines of a text block: a line break inside one would split it.
void CheckName(const std::string& name, const char* what) {
  if (name.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument(std::string("mesh file: line break in ") + what + " \"" + name + "\"");
}

uint32_t Length(size_t size, const char* what) {
  if (size > std::numeric_limits<uint32_t>::max())
    throw std::invalid_argument(std::string("mesh file: ") + what + " too long");
  return static_cast<uint32_t>(size);
}

}  // namespace

void MeshFile::Load(const std::string& fileName) {
  std::string bytes;
  if (!files::ReadNamed(fileName, files::kMesh, &bytes)) return;
  Reader in(bytes, fileName);

  // Not a mesh file at all: nothing to read. The start of one cut short
  // (even an empty file) is a truncated mesh file like any other.
  size_t head = std::min<size_t>(bytes.size(), kMagic.size());
  if (std::string_view(bytes).substr(0, head) != kMagic.substr(0, head)) return;
  in.Bytes(kMagic.size());
  uint16_t materialCount = in.U16();
  uint16_t objectCount = in.U16();

  for (uint16_t k = 0; k < materialCount; k++) {
    uint32_t length = in.U32();
    // A text block longer than the rest of the file can never be followed by
    // its colours: it is cut short, whatever is in it.
    in.Need(uint64_t{length} + kMaterialFloats * 4);
    std::string text = in.Text(length);
    std::string_view lines[2];
    SplitLines(text, lines, 2);
    Material& m = Materials[std::string(lines[0])];
    m = Material{};
    m.TextureName = std::string(lines[1]);
    in.Floats(m.Diffuse, 4);
    in.Floats(m.Specular, 4);
    in.Floats(m.Emission, 4);
    m.Shininess = in.F();
  }

  for (uint16_t k = 0; k < objectCount; k++) {
    uint32_t length = in.U32();
    uint32_t triangles = in.U32();
    // Everything the counts announce must be there before anything is sized.
    in.Need(uint64_t{length} + 12 + kTriangleBytes * triangles);
    std::string text = in.Text(length);
    std::string_view lines[3];
    SplitLines(text, lines, 3);
    MeshObject& o = Objects[std::string(lines[0])];
    o = MeshObject{};
    o.MaterialName = std::string(lines[1]);
    // The parent's last character is always dropped: normally the zero byte.
    if (!lines[2].empty()) o.ParentName = std::string(lines[2].substr(0, lines[2].size() - 1));
    o.Vertices.resize(size_t{triangles} * 9);
    o.TexCoords.resize(size_t{triangles} * 6);
    o.Location.X = in.F();
    o.Location.Y = in.F();
    o.Location.Z = in.F();
    in.Floats(o.Vertices.data(), o.Vertices.size());
    in.Floats(o.TexCoords.data(), o.TexCoords.size());
    o.BaseLocation = o.Location;
    o.BaseRotation = o.Rotation;
  }
  // Whatever follows the last object is ignored.
}

std::string EncodeMeshFile(const std::vector<NamedMaterial>& materials,
                           const std::vector<NamedObject>& objects) {
  if (materials.size() > 0xffff || objects.size() > 0xffff)
    throw std::invalid_argument("mesh file: more than 65535 materials or objects");
  std::string out(kMagic);
  Put(&out, static_cast<uint32_t>(materials.size()), 2);
  Put(&out, static_cast<uint32_t>(objects.size()), 2);

  for (const NamedMaterial& nm : materials) {
    CheckName(nm.Name, "material name");
    CheckName(nm.M.TextureName, "texture name");
    // No final line break: the reader's zero byte ends up on the texture
    // name, which the image cache cuts.
    std::string text = nm.Name + "\n" + nm.M.TextureName;
    Put(&out, Length(text.size(), "material text"), 4);
    out += text;
    for (float f : nm.M.Diffuse) PutF(&out, f);
    for (float f : nm.M.Specular) PutF(&out, f);
    for (float f : nm.M.Emission) PutF(&out, f);
    PutF(&out, nm.M.Shininess);
  }

  for (const NamedObject& no : objects) {
    const MeshObject& o = no.O;
    CheckName(no.Name, "object name");
    CheckName(o.MaterialName, "material name");
    CheckName(o.ParentName, "parent name");
    size_t triangles = o.Vertices.size() / 9;
    if (o.Vertices.size() % 9 != 0 || o.TexCoords.size() != triangles * 6)
      throw std::invalid_argument("mesh file: object \"" + no.Name +
                                  "\" needs 9 vertex and 6 texture floats per triangle");
    // No final line break: the reader drops the parent's last character,
    // which is then its zero byte.
    std::string text = no.Name + "\n" + o.MaterialName + "\n" + o.ParentName;
    Put(&out, Length(text.size(), "object text"), 4);
    Put(&out, Length(triangles, "triangle count"), 4);
    out += text;
    PutF(&out, o.Location.X);
    PutF(&out, o.Location.Y);
    PutF(&out, o.Location.Z);
    for (float f : o.Vertices) PutF(&out, f);
    for (float f : o.TexCoords) PutF(&out, f);
  }
  return out;
}
