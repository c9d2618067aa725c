// Mesh files and render meshes: the reader and writer of "V2GLMESH" files,
// building a render mesh from one, and drawing actor and level meshes
// through real GL (OSMesa), checked by reading pixels and GL state back.
#include <GL/gl.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/rMesh.h"
#include "render/v2Mesh.h"
#include "tests/world_fixture.h"

namespace {

// Little-endian pieces for hand-made files.
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }
// The lowest byte goes out first whatever the host's byte order, so 54 (0x36) becomes 36 00 00 00.
// The cast keeps bytes above 0x7f as they are.
std::string U32(uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return out;
}
// Passes the float's bits through U32, so 0.5f (0x3f000000) is stored as 00 00 00 3f and no
// precision is lost.
std::string F32(float f) { return U32(std::bit_cast<uint32_t>(f)); }

// Always 12 bytes: eight of magic and two 16-bit counts. The counts are not checked against what a
// test appends, which lets a test announce more records than it supplies.
std::string Header(uint16_t materials, uint16_t objects) { return "V2GLMESH" + U16(materials) + U16(objects); }

// A material record: the text block, then diffuse R = 0.5 and zeros.
std::string MaterialRecord(const std::string& text) {
  std::string out = U32(static_cast<uint32_t>(text.size())) + text + F32(0.5f);
  // Starts at 1 because diffuse red is already written. The 13 floats are diffuse, specular and
  // emission with four each, then shininess: 52 bytes after the text.
  for (int i = 1; i < 13; i++) out += F32(0);
  return out;
}

// An object record without triangles at location (7, 8, 9).
std::string ObjectRecord(const std::string& text) {
  // Unlike a material, an object has a second number, its triangle count, between the text's
  // length and the text. With a count of 0 the record ends right after the location.
  return U32(static_cast<uint32_t>(text.size())) + U32(0) + text + F32(7) + F32(8) + F32(9);
}

// Gives neighbouring fields different values so that a reader mixing them up is caught: a shade of
// 0.25 yields diffuse from 0.25, specular from 0.35, emission from 0.45 and shininess 25.
NamedMaterial Mat(const std::string& name, const std::string& texture, float shade = 0.25f) {
  NamedMaterial m;
  m.Name = name;
  m.M.TextureName = texture;
  for (int i = 0; i < 4; i++) {
    m.M.Diffuse[i] = shade + 0.01f * i;
    m.M.Specular[i] = shade + 0.1f + 0.01f * i;
    m.M.Emission[i] = shade + 0.2f + 0.01f * i;
  }
  m.M.Shininess = shade * 100;
  return m;
}

NamedObject Obj(const std::string& name, const std::string& material, const std::string& parent,
                const Vector& location, int triangles) {
  NamedObject o;
  o.Name = name;
  o.O.MaterialName = material;
  o.O.ParentName = parent;
  o.O.Location = location;
  // Nine floats per triangle (three corners of x, y, z) and, below, six texture coordinates (three
  // pairs). These are the proportions the writer insists on.
  for (int i = 0; i < triangles * 9; i++) o.O.Vertices.push_back(location.X + 0.5f * i);
  for (int i = 0; i < triangles * 6; i++) o.O.TexCoords.push_back(0.125f * i);
  return o;
}

// A 4 x 4 white 24-bit BMP.
std::string WhiteBmp() {
  // A row is 4 * 3 = 12 bytes, already a multiple of four, so it needs none of the padding BMP
  // rows otherwise have. Another width might need some.
  std::string pixels(4 * 4 * 3, static_cast<char>(0xff));
  // The pixels start at 54, which is the 14-byte file header plus the 40-byte info header; with 48
  // bytes of pixels the file is 102 bytes long.
  std::string h = "BM" + U32(54 + static_cast<uint32_t>(pixels.size())) + U32(0) + U32(54) + U32(40) + U32(4) +
                  U32(4) + U16(1) + U16(24) + U32(0) + U32(static_cast<uint32_t>(pixels.size())) + U32(2835) +
                  U32(2835) + U32(0) + U32(0);
  return h + pixels;
}

// The message carries the name just as it was passed to Load, backslash included. LoadError uses
// that one name for its bytes, so a single constant serves all the cut files.
const std::string kTruncated = "mesh\\cut.msh: truncated mesh file";

using MeshFileTest = TempDirTest;

// Loads mesh\cut.msh holding the bytes; returns the error text, or "" when it loads.
std::string LoadError(const std::string& bytes) {
  std::filesystem::create_directories("mesh");
  // Written with a slash and loaded with a backslash: both spellings must reach the same file.
  EXPECT_TRUE(files::WriteWhole("mesh/cut.msh", bytes));
  MeshFile file;
  try {
    file.Load("mesh\\cut.msh");
  } catch (const std::runtime_error& e) {
    // Only runtime_error is turned into text. A bad_alloc or length_error is of another type, so
    // it escapes and fails the test, which the tests of oversized counts depend on.
    return e.what();
  }
  return "";
}

TEST_F(MeshFileTest, WrittenFileReadsBackFieldForField) {
  std::vector<NamedMaterial> materials = {Mat("paint#U", "car.bmp", 0.25f), Mat("glass", "", 0.5f)};
  // The wheel has two triangles and the last object none, so a reader that takes a wrong number of
  // floats loses its place in the records that follow. The last one is stored under an empty name.
  std::vector<NamedObject> objects = {Obj("body", "paint#U", "", {1.5f, -2, 3}, 1),
                                      Obj("wheel", "glass", "body", {-0.25f, 0.5f, 4}, 2),
                                      Obj("", "", "wheel", {0, 0, 0}, 0)};
  // Bytes after the last object are not the reader's business.
  Put("mesh/car.msh", EncodeMeshFile(materials, objects) + "trailing bytes");

  MeshFile file;
  file.Load("mesh\\car.msh");
  ASSERT_EQ(file.Materials.size(), materials.size());
  for (const NamedMaterial& want : materials) {
    SCOPED_TRACE(want.Name);
    // Must come before the lookup with [] below, which would quietly insert an empty material
    // under a missing name.
    ASSERT_TRUE(file.Materials.count(want.Name));
    const Material& got = file.Materials[want.Name];
    for (int i = 0; i < 4; i++) {
      // Exact comparison is right here: the floats travel as raw bits and are never recomputed.
      EXPECT_EQ(got.Diffuse[i], want.M.Diffuse[i]);
      EXPECT_EQ(got.Specular[i], want.M.Specular[i]);
      EXPECT_EQ(got.Emission[i], want.M.Emission[i]);
    }
    EXPECT_EQ(got.Shininess, want.M.Shininess);
    // The reader's zero byte stays on the texture name; the image cache cuts it.
    EXPECT_EQ(got.TextureName, want.M.TextureName + std::string(1, '\0'));
  }
  ASSERT_EQ(file.Objects.size(), objects.size());
  for (const NamedObject& want : objects) {
    SCOPED_TRACE(want.Name);
    ASSERT_TRUE(file.Objects.count(want.Name));
    const MeshObject& got = file.Objects[want.Name];
    EXPECT_EQ(got.MaterialName, want.O.MaterialName);
    EXPECT_EQ(got.ParentName, want.O.ParentName);
    EXPECT_EQ(got.Location, want.O.Location);
    EXPECT_EQ(got.BaseLocation, want.O.Location);
    // The file has no rotation fields, so both rotations must come out as zero.
    EXPECT_EQ(got.Rotation, Rotator{});
    EXPECT_EQ(got.BaseRotation, Rotator{});
    EXPECT_EQ(got.Vertices, want.O.Vertices);
    EXPECT_EQ(got.TexCoords, want.O.TexCoords);
  }
}

TEST_F(MeshFileTest, WriterRefusesWhatTheReaderCouldNotGiveBack) {
  NamedObject ragged = Obj("o", "m", "", {}, 1);
  // Leaves five texture coordinates where one triangle needs six.
  ragged.O.TexCoords.pop_back();
  NamedObject partial = Obj("o", "m", "", {}, 1);
  // Makes ten vertex floats, one more than a whole triangle.
  partial.O.Vertices.push_back(1);
  struct Case {
    const char* what;
    std::vector<NamedMaterial> materials;
    std::vector<NamedObject> objects;
  } cases[] = {
      {"line break in a material name", {Mat("a\nb", "")}, {}},
      {"line break in a texture name", {Mat("a", "t\r.bmp")}, {}},
      {"line break in a parent name", {}, {Obj("o", "m", "p\n", {}, 0)}},
      {"texture coordinates short of the triangles", {}, {ragged}},
      {"vertices not whole triangles", {}, {partial}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Names are separated by line breaks in the text block, so a break inside a name would read
    // back as two names. The writer throws invalid_argument instead, a different type from the
    // reader's runtime_error.
    EXPECT_THROW(EncodeMeshFile(c.materials, c.objects), std::invalid_argument);
  }
}

// The table follows one rule: a zero byte is added to the end of the block, the block is split at
// \n, \r or \r\n, and the parent then loses its last character. For "body" that character is the
// zero byte; for "body\n" the break has already ended the name, so the "y" goes.
TEST_F(MeshFileTest, TextBlocksSplitIntoNames) {
  // Built by count because the literal "\0" would convert to an empty string.
  const std::string z(1, '\0');
  struct Case {
    bool object;
    std::string block, key, second, third;  // material: texture; object: material, parent
  } cases[] = {
      {false, "skin\ncar.bmp", "skin", "car.bmp" + z, ""},
      {false, "skin\r\ncar.bmp", "skin", "car.bmp" + z, ""},
      {false, "glass\n", "glass", z, ""},
      {false, "glass\r", "glass", z, ""},
      {true, "wheel\ntyre\nbody", "wheel", "tyre", "body"},
      {true, "wheel\r\ntyre\r\nbody", "wheel", "tyre", "body"},
      {true, "wheel\ntyre\n", "wheel", "tyre", ""},
      // The parent's last character is always dropped.
      {true, "wheel\ntyre\nbody\n", "wheel", "tyre", "bod"},
      {true, "wheel\r\ntyre\r\nbody\r\n", "wheel", "tyre", "bod"},
      {true, "wheel\n\nbody", "wheel", "", "body"},
      // Too few lines: the missing names are empty.
      {true, "wheel\ntyre", "wheel", "tyre" + z, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.block));
    // The header announces just the one kind of record under test, so the other map has nothing to
    // read.
    std::string bytes = c.object ? Header(0, 1) + ObjectRecord(c.block) : Header(1, 0) + MaterialRecord(c.block);
    Put("mesh/t.msh", bytes);
    MeshFile file;
    file.Load("mesh\\t.msh");
    if (c.object) {
      ASSERT_EQ(file.Objects.size(), 1u);
      ASSERT_TRUE(file.Objects.count(c.key));
      const MeshObject& o = file.Objects[c.key];
      EXPECT_EQ(o.MaterialName, c.second);
      EXPECT_EQ(o.ParentName, c.third);
      EXPECT_EQ(o.Location, (Vector{7, 8, 9}));  // read from right after the block
    } else {
      ASSERT_EQ(file.Materials.size(), 1u);
      ASSERT_TRUE(file.Materials.count(c.key));
      EXPECT_EQ(file.Materials[c.key].TextureName, c.second);
      // The first float after the text; it comes out as 0.5 only if the reader resumed exactly
      // where the block ended.
      EXPECT_EQ(file.Materials[c.key].Diffuse[0], 0.5f);
    }
  }
}

TEST_F(MeshFileTest, LaterRecordOfTheSameNameWins) {
  // The later records hold less than the earlier ones: no texture, no parent, no triangles.
  // Anything merged from the first record instead of replaced would show.
  Put("m.msh", EncodeMeshFile({Mat("m", "first.bmp", 0.25f), Mat("m", "", 0.5f)},
                              {Obj("o", "m", "p", {1, 1, 1}, 2), Obj("o", "n", "", {2, 2, 2}, 0)}));
  MeshFile file;
  file.Load("m.msh");
  ASSERT_EQ(file.Materials.size(), 1u);
  EXPECT_EQ(file.Materials["m"].TextureName, std::string(1, '\0'));
  EXPECT_EQ(file.Materials["m"].Diffuse[0], 0.5f);
  ASSERT_EQ(file.Objects.size(), 1u);
  const MeshObject& o = file.Objects["o"];
  EXPECT_EQ(o.Location, (Vector{2, 2, 2}));
  EXPECT_EQ(o.MaterialName, "n");
  EXPECT_EQ(o.ParentName, "");
  EXPECT_TRUE(o.Vertices.empty());
  EXPECT_TRUE(o.TexCoords.empty());
}

// These cases load quietly as empty, while a cut file throws. "BM" is short but does not begin
// like the magic, so it is foreign; the first five bytes of a real mesh file, tested further down,
// count as cut short.
TEST_F(MeshFileTest, MissingEmptyOrForeignFileGivesEmptyRecord) {
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;  // not written when name is "absent.msh"
  } cases[] = {
      {"no file", "absent.msh", ""},
      {"no records (12 bytes)", "empty.msh", Header(0, 0)},
      {"wrong magic", "other.msh", "V2GLANIM" + U16(1) + U16(1) + std::string(100, 'x')},
      {"too short for a magic, and not one", "short.msh", "BM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.name) != "absent.msh") Put(c.name, c.bytes);
    MeshFile file;
    EXPECT_NO_THROW(file.Load(c.name));
    EXPECT_TRUE(file.Materials.empty());
    EXPECT_TRUE(file.Objects.empty());
  }
}

TEST_F(MeshFileTest, FileCutShortAnywhereIsTruncated) {
  // Header 12, material 4 + 10 ("skin\nb.bmp") + 52, object 8 + 14 ("body\nskin\nroot") + 12 + 120.
  std::string whole = EncodeMeshFile({Mat("skin", "b.bmp")}, {Obj("body", "skin", "root", {1, 2, 3}, 2)});
  // Checks the sizes the offsets below are built from: 12 + 66 + 154 = 232 bytes. The object's
  // last 120 bytes are two triangles of 15 floats each.
  ASSERT_EQ(whole.size(), 12u + 66 + 154);
  // The uncut file must load, otherwise the errors below could have a cause other than the cut.
  ASSERT_EQ(LoadError(whole), "");
  size_t material = 12, object = 12 + 66;
  struct Cut {
    const char* where;
    // The number of bytes kept. For the shininess, 12 + 64 = 76 keeps two of the four bytes at 74
    // to 77.
    size_t at;
  } cuts[] = {
      {"empty file", 0},
      {"inside the magic", 5},
      {"inside the counts", 10},
      {"before the first material", material},
      {"inside a text length", material + 2},
      {"inside a material's text", material + 4 + 5},
      {"before a material's colours", material + 4 + 10},
      {"inside the shininess", material + 64},
      {"before the first object", object},
      {"inside a triangle count", object + 6},
      {"inside an object's text", object + 8 + 4},
      {"inside the location", object + 8 + 14 + 6},
      {"inside the vertices", object + 8 + 14 + 12 + 40},
      {"inside the texture coordinates", object + 8 + 14 + 12 + 72 + 4},
      {"one byte short", whole.size() - 1},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(LoadError(whole.substr(0, c.at)), kTruncated);
  }
}

TEST_F(MeshFileTest, CountsTheFileCannotHoldAreTruncatedNotAllocated) {
  // A reader that sized its arrays from these counts would ask for hundreds
  // of gigabytes (and fail with bad_alloc) before noticing the file's end.
  struct Case {
    const char* what;
    // In the first case the 72 zero bytes hold a location (12) and one triangle (60), against
    // 4,000,000,000 announced, which would take 240 GB. In the fourth, 20 of the 40 letters are
    // text, leaving 20 bytes for 52 bytes of colours. The last case runs out at its second
    // material.
    std::string bytes;
  } cases[] = {
      {"four billion triangles", Header(0, 1) + U32(1) + U32(4000000000u) + "x" + std::string(72, '\0')},
      {"a material text longer than the file", Header(1, 0) + U32(0xffffffffu) + "skin\nb.bmp"},
      {"an object text longer than the file", Header(0, 1) + U32(0xffffffffu) + U32(0) + "body"},
      // The text itself fits; its colours do not.
      {"a material text running into its colours", Header(1, 0) + U32(20) + std::string(40, 'a')},
      {"more records than the file holds", Header(65535, 65535) + MaterialRecord("a\nb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadError(c.bytes), kTruncated);
  }
}

// Render meshes built from files.
using MeshLoadTest = WorldTest;

TEST_F(MeshLoadTest, BuildsNormalsLocationsAndTextures) {
  Put("image/tex.bmp", WhiteBmp());
  // Asks for no triangles because the corner lists are filled in by hand below.
  NamedObject tri = Obj("tri", "lit", "base", {2.00009f, -1.23456f, 1.23456f}, 0);
  // The example triangle, then one without area.
  tri.O.Vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
  tri.O.TexCoords = {0, 0, 1, 0, 0, 1, 0.5f, 0.5f, 0.25f, 0.25f, 1, 1};
  Put("mesh/m.msh", EncodeMeshFile({Mat("lit", "tex.bmp"), Mat("plain", ""), Mat("lost", "nothere.bmp")}, {tri}));

  rMesh mesh;
  mesh.Load("mesh\\m.msh");
  ASSERT_EQ(mesh.Objects.size(), 1u);
  const rMeshObj& o = mesh.Objects["tri"];
  ASSERT_EQ(o.Vertices.size(), 6u);
  ASSERT_EQ(o.Normals.size(), 6u);
  EXPECT_EQ(o.Vertices[1], (Vector{1, 0, 0}));
  EXPECT_EQ(o.Vertices[5], (Vector{2, 2, 2}));
  // The cross product of the edges (1, 0, 0) and (0, 1, 0) is (0, 0, 1), so the builder's normal
  // points the opposite way, to the side from which the corners run clockwise.
  for (int i = 0; i < 3; i++) EXPECT_EQ(o.Normals[i], (Vector{0, 0, -1})) << i;
  // The second triangle's corners lie on one line, so its cross product has no length. Dividing by
  // that length would give NaN; the normal must be zero.
  for (int i = 3; i < 6; i++) EXPECT_EQ(o.Normals[i], (Vector{0, 0, 0})) << i;
  EXPECT_EQ(o.TexCoords, tri.O.TexCoords);
  // Truncated toward zero to four decimals.
  EXPECT_FLOAT_EQ(o.Location.X, 2.0f);
  // The negative value tells truncation from flooring: -1.23456 becomes -1.2345, where floor would
  // give -1.2346. Rounding to nearest would give -1.2346 as well.
  EXPECT_FLOAT_EQ(o.Location.Y, -1.2345f);
  EXPECT_FLOAT_EQ(o.Location.Z, 1.2345f);
  EXPECT_EQ(o.BaseLocation, o.Location);
  EXPECT_EQ(o.Rotation, Rotator{});
  EXPECT_EQ(o.MaterialName, "lit");
  EXPECT_EQ(o.ParentName, "base");

  ASSERT_EQ(mesh.Materials.size(), 3u);
  EXPECT_NE(mesh.Materials["lit"].Texture, nullptr);
  // The same pointer, not just an equal picture: the mesh and a direct load share one image.
  EXPECT_EQ(mesh.Materials["lit"].Texture, mother::LoadImage("tex.bmp"));
  EXPECT_EQ(mesh.Materials["plain"].Texture, nullptr);
  // A texture file that cannot be found leaves the material without a texture; the mesh still
  // loads.
  EXPECT_EQ(mesh.Materials["lost"].Texture, nullptr);
  EXPECT_EQ(mesh.Materials["lit"].Shininess, 25.0f);

  rMesh none;
  none.Load("mesh\\none.msh");
  EXPECT_TRUE(none.Objects.empty());
  EXPECT_TRUE(none.Materials.empty());
}

// Drawing, seen through an orthographic camera of 8 x 6 units over the
// 64 x 48 screen: 8 pixels to the unit, (0, 0) in the middle.
class MeshDrawTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without the depth test, later drawing covers earlier drawing whatever its depth, so the
    // order of calls decides what a pixel shows.
    glDisable(GL_DEPTH_TEST);
    // Source replaces destination, so alpha does not dim a colour. The tests with a draw alpha of
    // 0.5 and the level's blend test both count on this starting state.
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    // Runs after every drawing test. It also covers a pop too many: GL keeps the stack depth at 1
    // and reports an underflow, so the depth check below finds only missing pops.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "pushes and pops of the modelview matrix do not match";
    WorldTest::TearDown();
  }

  static rMaterial Glow(float r, float g, float b) {
    rMaterial m;
    // The draw alpha is multiplied into diffuse alpha, so it starts at 1. The colour itself sits
    // in the emission, which shows without depending on lights or normals.
    m.Diffuse[3] = 1;
    m.Emission[0] = r;
    m.Emission[1] = g;
    m.Emission[2] = b;
    m.Emission[3] = 1;
    return m;
  }
  static void Triangle(rMeshObj* part, const Vector& a, const Vector& b, const Vector& c) {
    // Keeps the three arrays in step: one normal and two texture coordinates for each corner. Code
    // that replaces one of them must keep its length.
    for (const Vector& v : {a, b, c}) {
      part->Vertices.push_back(v);
      part->Normals.push_back({0, 0, 1});
      part->TexCoords.push_back(0);
      part->TexCoords.push_back(0);
    }
  }
  // A box of half size h around p, so that it shows whichever way it is turned.
  static void Box(rMeshObj* part, const Vector& p, float h = 0.25f) {
    // Maps corner signs to positions: with p = (1, 0, 0) and h = 0.25, c(-1, 1, 1) is (0.75, 0.25,
    // 0.25).
    auto c = [&](float x, float y, float z) { return Vector{p.X + x * h, p.Y + y * h, p.Z + z * h}; };
    // Each pass adds two triangles to one face on each axis, twelve in all. Opposite faces list
    // their corners in the same order, so one of each pair is wound inward, and every normal is
    // (0, 0, 1); do not use this box to test winding or lighting.
    for (float s : {-1.0f, 1.0f}) {
      Triangle(part, c(s, -1, -1), c(s, 1, -1), c(s, 1, 1));
      Triangle(part, c(s, -1, -1), c(s, 1, 1), c(s, -1, 1));
      Triangle(part, c(-1, s, -1), c(1, s, -1), c(1, s, 1));
      Triangle(part, c(-1, s, -1), c(1, s, 1), c(-1, s, 1));
      Triangle(part, c(-1, -1, s), c(1, -1, s), c(1, 1, s));
      Triangle(part, c(-1, -1, s), c(1, 1, s), c(-1, 1, s));
    }
  }
  static rMeshObj& Part(rMesh* mesh, const std::string& name, const std::string& material,
                        const std::string& parent = "", const Vector& location = {}) {
    // Creates the part or returns the one already under that name, so a repeated name changes that
    // part and does not add another.
    rMeshObj& o = mesh->Objects[name];
    o.MaterialName = material;
    o.ParentName = parent;
    o.Location = o.BaseLocation = location;
    return o;
  }
  // A mesh of one screen-filling red triangle.
  static rMesh RedSheet() {
    rMesh mesh;
    mesh.Materials["red"] = Glow(1, 0, 0);
    // The long edge lies along x + y = 4, so points sampled for red must stay below it. The
    // farthest used is (2, 1.5), with a sum of 3.5.
    Triangle(&Part(&mesh, "sheet", "red"), {-4, -4, 0}, {8, -4, 0}, {-4, 8, 0});
    return mesh;
  }

  // The centre, in world units, of the pixels showing the one colour
  // channel (0 red, 1 green, 2 blue) alone; NaN when none do.
  Vector Centre(int channel) {
    // Drawing must be complete before the pixels are read.
    glFinish();
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < ScreenHeight(); y++)
      for (int x = 0; x < ScreenWidth(); x++) {
        auto p = Pixel(x, y);
        bool alone = true;
        // A channel must be bright exactly when it is the wanted one. Black pixels and mixtures
        // such as yellow are therefore left out.
        for (int k = 0; k < 3; k++) alone = alone && ((p[k] > 128) == (k == channel));
        if (!alone) continue;
        sx += x + 0.5;
        sy += y + 0.5;
        n++;
      }
    if (n == 0) return {NAN, NAN, NAN};
    // Undoes the camera: eight pixels to the unit, with the origin at pixel (32, 24). A mean x of
    // 40 gives 40 / 8 - 4 = 1.
    return {static_cast<float>(sx / n / 8 - 4), static_cast<float>(sy / n / 8 - 3), 0};
  }
  static void ExpectNear(const Vector& got, float x, float y) {
    // 0.2 units is 1.6 pixels, room for edge pixels. When Centre found nothing its NaN is near no
    // number, so the check fails.
    EXPECT_NEAR(got.X, x, 0.2f);
    EXPECT_NEAR(got.Y, y, 0.2f);
  }
  Image* Texture() {
    Put("tex.bmp", WhiteBmp());
    Image* image = mother::LoadImage("tex.bmp");
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the callers assert on the pointer themselves.
    EXPECT_NE(image, nullptr);
    return image;
  }
};

// Rotator angles count 65536 to a full turn, so a quarter is 16384.
constexpr float kQuarterTurn = 16384;

// A NaN alpha draws, so the skip has to be a test that NaN fails, such as alpha <= 0. Writing it
// as "not above zero" would drop the mesh.
TEST_F(MeshDrawTest, AlphaAboveZeroOrNaNDraws) {
  rMesh mesh = RedSheet();
  struct Case {
    float alpha;
    bool draws;
  } cases[] = {{1, true}, {0.5f, true}, {0, false}, {-1, false}, {NAN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    // A skipped draw leaves the pixels alone, so without this the red of an earlier case would
    // still be there.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawMesh(&mesh, {}, {}, {1, 1, 1}, c.alpha);
    glFinish();
    auto p = Pixel(32, 24);
    if (c.draws) {
      EXPECT_GT(p[0], 200);
      EXPECT_LT(p[1], 50);
    } else {
      EXPECT_EQ(p[0], 0);
    }
  }
}

TEST_F(MeshDrawTest, MaterialGoesToGLWithDiffuseAlphaTimesDrawAlpha) {
  rMesh mesh;
  rMaterial& m = mesh.Materials["paint"];
  const float diffuse[4] = {0.2f, 0.4f, 0.6f, 0.8f}, specular[4] = {0.1f, 0.2f, 0.3f, 1},
              emission[4] = {0.5f, 0, 0.25f, 1};
  std::copy(diffuse, diffuse + 4, m.Diffuse);
  std::copy(specular, specular + 4, m.Specular);
  std::copy(emission, emission + 4, m.Emission);
  m.Shininess = 40;
  Box(&Part(&mesh, "box", "paint"), {});

  DrawMesh(&mesh, {}, {}, {1, 1, 1}, 0.5f);
  GLfloat got[4];
  for (GLenum which : {GL_AMBIENT, GL_DIFFUSE}) {
    glGetMaterialfv(GL_FRONT, which, got);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(got[i], diffuse[i]);
    // 0.8 * 0.5 = 0.4, in both ambient and diffuse. The specular and emission alphas below stay as
    // stored.
    EXPECT_FLOAT_EQ(got[3], 0.4f);
  }
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, got);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(got[i], specular[i]);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, got);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(got[i], emission[i]);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, got);
  EXPECT_FLOAT_EQ(got[0], 40);
  EXPECT_FLOAT_EQ(m.Diffuse[3], 0.8f) << "the stored material is not changed";

  // A shininess GL would refuse is kept in its range.
  m.Shininess = 300;
  // GL accepts a shininess of 0 to 128 and raises an error for 300, which TearDown would report. m
  // refers to the mesh's own material, so the change reaches this draw.
  DrawMesh(&mesh, {}, {}, {1, 1, 1}, 1);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, got);
  EXPECT_FLOAT_EQ(got[0], 128);
}

// Each expected point tells one order from its reverse. First case: scale takes (1, 0, 0) to (2,
// 0, 0), roll to (0, 2, 0), the offset to (1, 2); rolling before scaling would end at (1, 1).
// Second: yaw takes (0, 0, 1) to (1, 0, 0), which pitch leaves alone; pitch first would give (0,
// -1). Third: roll gives (0, 1, 0), which yaw leaves alone.
TEST_F(MeshDrawTest, MeshTransformIsTranslatePitchYawRollScale) {
  struct Case {
    const char* what;
    Vector location;
    Rotator rotation;
    Vector scale, point;
    float x, y;
  } cases[] = {
      {"translate, roll, then scale", {1, 0, 0}, {0, 0, kQuarterTurn}, {2, 1, 1}, {1, 0, 0}, 1, 2},
      {"pitch outside yaw", {}, {kQuarterTurn, kQuarterTurn, 0}, {1, 1, 1}, {0, 0, 1}, 1, 0},
      {"yaw outside roll", {}, {0, kQuarterTurn, kQuarterTurn}, {1, 1, 1}, {1, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rMesh mesh;
    mesh.Materials["red"] = Glow(1, 0, 0);
    Box(&Part(&mesh, "box", "red"), c.point);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawMesh(&mesh, c.location, c.rotation, c.scale, 1);
    ExpectNear(Centre(0), c.x, c.y);
  }
}

TEST_F(MeshDrawTest, PartsAreTransformedRootFirst) {
  rMesh mesh;
  mesh.Materials["red"] = Glow(1, 0, 0);
  Part(&mesh, "root", "red", "", {1, 0, 0}).Rotation = {0, 0, kQuarterTurn};
  // A part turns by pitch first and then yaw, the reverse of the mesh's own transform in the test
  // above. With the mesh's order the tip would land at (1, 2) instead of (2, 1). Root and child
  // have no triangles and only pass on their transforms.
  Part(&mesh, "child", "red", "root", {1, 0, 0}).Rotation = {kQuarterTurn, kQuarterTurn, 0};
  Box(&Part(&mesh, "tip", "red", "child", {0, 0, 1}), {});
  // In the child's frame the tip is at pitch then yaw of (0, 0, 1) = (0, -1, 0);
  // the child puts it at (1, -1), the root's quarter roll at (1, 1), its offset at (2, 1).
  DrawMesh(&mesh, {}, {}, {1, 1, 1}, 1);
  ExpectNear(Centre(0), 2, 1);

  // The whole mesh moves with the actor.
  glClear(GL_COLOR_BUFFER_BIT);
  // The same pose moved by (-3, -2): (2, 1) becomes (-1, -1).
  DrawMesh(&mesh, {-3, -2, 0}, {}, {1, 1, 1}, 1);
  ExpectNear(Centre(0), -1, -1);
}

TEST_F(MeshDrawTest, ParentChainEndsAtMissingOrRepeatedName) {
  rMesh mesh;
  mesh.Materials["red"] = Glow(1, 0, 0);
  mesh.Materials["green"] = Glow(0, 1, 0);
  mesh.Materials["blue"] = Glow(0, 0, 1);
  // a -> b -> a: a's chain is a, b; so b's offset, then a's.
  Box(&Part(&mesh, "a", "red", "b", {1, 0, 0}), {});
  Part(&mesh, "b", "red", "a", {0, 1, 0});
  // A part that names itself as parent is applied once. Applied twice it would sit at (-4, -4),
  // outside the view.
  Box(&Part(&mesh, "self", "green", "self", {-2, -2, 0}), {});
  // No part is called "ghost", so the chain ends at once and only the part's own offset counts.
  Box(&Part(&mesh, "loner", "blue", "ghost", {-2, 1.5f, 0}), {});

  DrawMesh(&mesh, {}, {}, {1, 1, 1}, 1);
  ExpectNear(Centre(0), 1, 1);
  ExpectNear(Centre(1), -2, -2);
  ExpectNear(Centre(2), -2, 1.5f);
}

TEST_F(MeshDrawTest, ScrollingMaterialsMoveTextureCoordinates) {
  Image* texture = Texture();
  ASSERT_NE(texture, nullptr);
  // Half a width in 7.5 units of game time makes the scroll one width in 15.
  Actor::M->GameTime = 7.5f;  // half a texture width
  // Pairs of u and v. Moved by half and wrapped into 0 to 1, the u values 0.75, 0.25, 0.5 become
  // 0.25, 0.75, 0. Half a width forward or back ends at the same place, so the numbers do not show
  // the direction.
  const std::vector<float> stored = {0.75f, 0.75f, 0.25f, 0.25f, 0.5f, 0};
  struct Case {
    const char* material;
    std::vector<float> drawn;
  } cases[] = {
      {"paint", stored},
      {"paint#U", {0.25f, 0.75f, 0.75f, 0.25f, 0, 0}},
      {"paint#V", {0.75f, 0.25f, 0.25f, 0.75f, 0.5f, 0.5f}},
      {"paint#U#V", {0.75f, 0.25f, 0.25f, 0.75f, 0.5f, 0.5f}},  // only v
  };
  for (bool level : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.material) + (level ? " level" : " actor"));
      rMesh mesh;
      mesh.Materials[c.material] = Glow(1, 1, 1);
      mesh.Materials[c.material].Texture = texture;
      rMeshObj& part = Part(&mesh, "sheet", c.material);
      Triangle(&part, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
      // Replaces the six zeros that Triangle stored with six values, keeping the array's length.
      part.TexCoords = stored;

      if (level)
        DrawLevel(&mesh, {1, 1, 1});
      else
        DrawMesh(&mesh, {}, {}, {1, 1, 1}, 1);
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
      GLint bound = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      EXPECT_EQ(static_cast<GLuint>(bound), subs::TexNames[texture->TexSlot]);
      GLvoid* pointer = nullptr;
      glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
      ASSERT_NE(pointer, nullptr);
      // GL still holds the address given for the last draw. Reading it here requires the draw
      // functions to keep the shifted coordinates alive after they return.
      const float* drawn = static_cast<const float*>(pointer);
      for (size_t i = 0; i < c.drawn.size(); i++) EXPECT_FLOAT_EQ(drawn[i], c.drawn[i]) << i;
      EXPECT_EQ(part.TexCoords, stored) << "the stored coordinates do not move";
    }
}

TEST_F(MeshDrawTest, PartsWithoutTextureSwitchTexturingOff) {
  Image* texture = Texture();
  ASSERT_NE(texture, nullptr);
  rMesh textured;
  textured.Materials["green"] = Glow(0, 1, 0);
  textured.Materials["green"].Texture = texture;
  // Off screen: it only leaves its state behind.
  Triangle(&Part(&textured, "t", "green"), {10, 10, 0}, {11, 10, 0}, {10, 11, 0});

  struct Case {
    const char* what;
    bool hasMaterial;
  } cases[] = {{"untextured material", true}, {"material missing from the mesh", false}};
  for (bool level : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (level ? " level" : " actor"));
      rMesh mesh;
      if (c.hasMaterial) mesh.Materials["flat"] = Glow(1, 0, 0);
      Box(&Part(&mesh, "box", "flat"), {-1, -1, 0});
      glClear(GL_COLOR_BUFFER_BIT);
      // Leaves the texture, its coordinate array and the green material switched on, so that the
      // next draw has something to switch off.
      DrawMesh(&textured, {}, {}, {1, 1, 1}, 1);
      if (level)
        DrawLevel(&mesh, {1, 1, 1});
      else
        DrawMesh(&mesh, {}, {}, {1, 1, 1}, 1);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      // Without a material the part takes whatever colour is current.
      ExpectNear(Centre(c.hasMaterial ? 0 : 1), -1, -1);
    }
}

TEST_F(MeshDrawTest, LevelPartsSitAtTheirOwnOffsetScaled) {
  rMesh mesh;
  mesh.Materials["red"] = Glow(1, 0, 0);
  // DrawLevel must ignore the parent: the part's offset (-1, 0.5) times 2 is (-2, 1). Following
  // the base's roll and offset would put it at (5, -2), out of view.
  Part(&mesh, "base", "red", "", {3, 0, 0}).Rotation = {0, 0, kQuarterTurn};
  rMeshObj& part = Part(&mesh, "part", "red", "base", {-1, 0.5f, 0});
  part.Rotation = {0, 0, kQuarterTurn};
  // Centred on the part's origin, so the part's own rotation could not move the centre that is
  // measured. The scale doubles the half size to 0.25.
  Box(&part, {}, 0.125f);
  DrawLevel(&mesh, {2, 2, 2});
  ExpectNear(Centre(0), -2, 1);
}

TEST_F(MeshDrawTest, LevelDrawsAdditivePartsAndRestoresTheBlendAfterEach) {
  rMesh background = RedSheet();
  rMesh level;
  level.Materials["light#A"] = Glow(0, 1, 0);
  level.Materials["flat"] = Glow(0, 0, 1);
  // Several plain parts make it likely that at least one comes after "glow" in the container's
  // order.
  for (int i = 0; i < 6; i++) Box(&Part(&level, "flat" + std::to_string(i), "flat", "", {-3.0f + i, 1.5f, 0}), {});
  Box(&Part(&level, "glow", "light#A", "", {0, -2, 0}), {}, 0.5f);
  // Meaningful only when some plain part is drawn after the additive one.
  std::string last;
  // Finds the last name in iteration order. In a container sorted by name "glow" would follow
  // every "flat", and the assertion below would stop the test.
  for (const auto& [name, part] : level.Objects) last = name;
  ASSERT_NE(last, "glow");

  DrawMesh(&background, {}, {}, {1, 1, 1}, 1);
  DrawLevel(&level, {1, 1, 1});
  glFinish();
  auto added = Pixel(32, 8);  // world (0, -2)
  // Red from the sheet and green from the part are both bright, which only adding gives; replacing
  // would have removed the red.
  EXPECT_GT(added[0], 200);
  EXPECT_GT(added[1], 200) << "the \"#A\" part adds to what is there";
  // Every plain part, whenever it comes, replaces the red: the starting blend.
  for (int i = 0; i < 6; i++) {
    // World x of -3 + i is pixel (-3 + i + 4) * 8 = 8 * (i + 1), and y of 1.5 is row 36.
    auto p = Pixel(8 * (i + 1), 36);  // world (-3 + i, 1.5)
    EXPECT_LT(p[0], 50) << i;
    EXPECT_GT(p[2], 200) << i;
  }

  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  // The blend set in SetUp must be back once the level is drawn, not only between its parts.
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ZERO);
}

}  // namespace
