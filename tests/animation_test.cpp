// Animation files and playback: reading and writing "V2GLANIM" files, files
// that are cut short or lie about their counts, the pose of a sequence at a
// given time, and an actor playing a sequence on its mesh.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/world.h"
#include "render/Animation.h"
#include "render/rMesh.h"
#include "tests/world_fixture.h"

namespace {

// Writes small animation files into a temporary folder, loads them through Animation and compares
// the resulting maps with what was written. The byte helpers build numbers low byte first, so a
// test can assemble a broken file by hand where the encoder would refuse it. The pose tests skip
// files and fill the record directly, then ask FrameAnim for poses at chosen times. The actor
// tests go the whole way: mesh and animation files first, then a spawn that loads them, then ticks
// that write poses into the mesh parts.
std::string U32(uint32_t v) {
  std::string out;
  for (int b = 0; b < 4; b++) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
  return out;
}
// Copies the float's bits unchanged, so a value read back can be compared with exact equality.
std::string F32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return U32(bits);
}
// The record stores the rotation before the location, the reverse of the argument order of
// Animation::Anim. Six floats make 24 bytes, the size of one part's pose.
std::string Pose(const AnimData& d) {
  return F32(d.Rotation.Pitch) + F32(d.Rotation.Yaw) + F32(d.Rotation.Roll) + F32(d.Location.X) +
         F32(d.Location.Y) + F32(d.Location.Z);
}
// An animation file from its two raw name blocks and the raw sequence records.
std::string RawFile(const std::string& seqBlock, const std::string& partBlock, const std::string& records) {
  // The two sizes are taken from the blocks, but nothing else is checked. That lets a test list a
  // sequence twice or give a false key count, which EncodeAnimFile could not produce.
  return "V2GLANIM" + U32(seqBlock.size()) + U32(partBlock.size()) + seqBlock + partBlock + records;
}

AnimData P(float x, float pitch = 0, float yaw = 0, float roll = 0) {
  return Animation::Anim(x, 0, 0, pitch, yaw, roll);
}

// Angles get the wider tolerance because a turn is 65536 units: near that size neighbouring floats
// lie 0.004 to 0.008 apart, so 1e-4 would demand more than a float can hold.
void ExpectPose(const AnimData& got, const AnimData& want, const std::string& what) {
  EXPECT_NEAR(got.Location.X, want.Location.X, 1e-4) << what;
  EXPECT_NEAR(got.Location.Y, want.Location.Y, 1e-4) << what;
  EXPECT_NEAR(got.Location.Z, want.Location.Z, 1e-4) << what;
  EXPECT_NEAR(got.Rotation.Pitch, want.Rotation.Pitch, 1e-2) << what;
  EXPECT_NEAR(got.Rotation.Yaw, want.Rotation.Yaw, 1e-2) << what;
  EXPECT_NEAR(got.Rotation.Roll, want.Rotation.Roll, 1e-2) << what;
}

// Two parts, three sequences (one without keys).
const std::vector<std::string> kParts = {"arm", "leg"};
// Each key holds one pose per entry of kParts, in the same order. The names' lengths also enter
// the cut offsets in FileCutShortThrowsNamingTheFile, so renaming a sequence or a part here means
// changing those numbers.
std::vector<AnimSequenceRecord> SampleSequences() {
  return {
      {"Walk",
       {{0, 0, {Animation::Anim(1, 2, 3, 4, 5, 6), Animation::Anim(-1, -2, -3, 100, 200, 300)}},
        {0.5f, 1, {Animation::Anim(7, 8, 9, 10, 11, 12), Animation::Anim(0, 0, 0, 65000, 1, 2)}},
        {1.25f, -0.5f, {Animation::Anim(13, 14, 15, 16, 17, 18), Animation::Anim(0.5f, 0.25f, 0, 0, 0, 0)}}}},
      {"Idle", {}},
      {"Jump", {{2, 0, {P(1), P(2)}}}},
  };
}

class AnimationFileTest : public TempDirTest {};

TEST_F(AnimationFileTest, RoundTripKeepsEveryFieldAndTheLayoutSize) {
  const std::vector<AnimSequenceRecord> seqs = SampleSequences();
  const std::string bytes = EncodeAnimFile(kParts, seqs);
  const size_t a = std::string("Walk\nIdle\nJump\n").size(), b = std::string("arm\nleg\n").size();
  // The header takes 16 bytes, the names 15 and 8, the three key counts 12, and each of the four
  // keys 8 + 24 * 2 = 56, so the file is 16 + 15 + 8 + 12 + 224 = 275 bytes long.
  EXPECT_EQ(bytes.size(), 16 + a + b + 4 * 3 + (8 + 24 * 2) * (3 + 0 + 1));
  EXPECT_EQ(bytes.substr(0, 8), "V2GLANIM");
  EXPECT_EQ(bytes.substr(8, 8), U32(a) + U32(b));

  Put("Anim/unit.va", bytes);
  Animation anim;
  anim.Load("unit.va", world::AnimDir);
  // Times and eases keep an entry for a sequence without keys, while Keys drops it; hence three
  // entries here and two in Keys.
  EXPECT_EQ(anim.KeyTimes.size(), 3u);
  EXPECT_EQ(anim.KeyEases.size(), 3u);
  ASSERT_EQ(anim.Keys.size(), 2u) << "a sequence without keys cannot be played";
  EXPECT_FALSE(anim.Keys.count("Idle"));
  EXPECT_TRUE(anim.KeyTimes.at("Idle").empty());
  for (const AnimSequenceRecord& seq : seqs) {
    if (seq.Keys.empty()) continue;
    ASSERT_EQ(anim.Keys.at(seq.Name).size(), seq.Keys.size()) << seq.Name;
    // Index k must mean the same key in all three maps, since time, ease and poses are stored
    // apart.
    for (size_t k = 0; k < seq.Keys.size(); k++) {
      EXPECT_EQ(anim.KeyTimes.at(seq.Name)[k], seq.Keys[k].Time);
      EXPECT_EQ(anim.KeyEases.at(seq.Name)[k], seq.Keys[k].Ease);
      const AnimPose& pose = anim.Keys.at(seq.Name)[k];
      ASSERT_EQ(pose.size(), kParts.size());
      for (size_t p = 0; p < kParts.size(); p++) {
        const AnimData& got = pose.at(kParts[p]);
        const AnimData& want = seq.Keys[k].Poses[p];
        EXPECT_EQ(got.Rotation, want.Rotation) << seq.Name << " key " << k << " " << kParts[p];
        EXPECT_EQ(got.Location, want.Location) << seq.Name << " key " << k << " " << kParts[p];
      }
    }
  }
}

TEST_F(AnimationFileTest, FindsTheNameAsGivenThenInTheAnimFolder) {
  Put("custom/a.va", EncodeAnimFile({"arm"}, {{"Given", {{0, 0, {P(1)}}}}}));
  Put("Anim/b.va", EncodeAnimFile({"arm"}, {{"Folder", {{0, 0, {P(1)}}}}}));
  Animation anim;
  // The file was put at custom/a.va, so a backslash in the name has to lead to the same place as a
  // slash.
  anim.Load("custom\\a.va", world::AnimDir);
  EXPECT_TRUE(anim.Keys.count("Given"));
  anim.Load("b.va", world::AnimDir);
  EXPECT_TRUE(anim.Keys.count("Folder"));
  EXPECT_FALSE(anim.Keys.count("Given")) << "a load replaces the sequences";
}

// Finding no file leaves the earlier sequences alone, whereas a file that is found but has the
// wrong magic empties them, as the next test shows.
TEST_F(AnimationFileTest, MissingFileOrEmptyNameKeepsTheSequences) {
  Put("Anim/b.va", EncodeAnimFile({"arm"}, {{"Walk", {{0, 0, {P(1)}}}}}));
  Animation anim;
  anim.Load("b.va", world::AnimDir);
  for (const std::string name : {"", "nothere.va", "Anim\\nothere.va"}) {
    anim.Load(name, world::AnimDir);
    EXPECT_TRUE(anim.Keys.count("Walk")) << "\"" << name << "\"";
    EXPECT_EQ(anim.KeyTimes.size(), 1u);
  }
}

TEST_F(AnimationFileTest, WrongMagicOrEmptyFileEmptiesTheRecord) {
  const std::string good = EncodeAnimFile({"arm"}, {{"Walk", {{0, 0, {P(1)}}}}});
  Put("Anim/good.va", good);
  // Everything after the first eight bytes stays valid, so the magic alone can be the reason for
  // the refusal.
  Put("Anim/bad.va", "V2GLMESH" + good.substr(8));
  Put("Anim/short.va", "V2GL");
  Put("Anim/empty.va", "");
  for (const char* name : {"bad.va", "short.va", "empty.va"}) {
    Animation anim;
    // The good file fills the maps first; without it, empty maps would not prove that the bad load
    // cleared anything.
    anim.Load("good.va", world::AnimDir);
    anim.Load(name, world::AnimDir);
    EXPECT_TRUE(anim.Keys.empty()) << name;
    EXPECT_TRUE(anim.KeyTimes.empty()) << name;
    EXPECT_TRUE(anim.KeyEases.empty()) << name;
  }
}

TEST_F(AnimationFileTest, FileCutShortThrowsNamingTheFile) {
  const std::string whole = EncodeAnimFile(kParts, SampleSequences());
  // Offset 39 holds the first key count, 43 the first key's time, 47 its ease and 51 its poses. A
  // cut at names + 4 + 6 therefore falls within the ease, and one at names + 4 + 8 + 30 falls six
  // bytes into the second part's pose.
  const size_t names = 16 + 15 + 8;  // where the first sequence record starts
  struct Cut {
    size_t size;
    const char* where;
  } cuts[] = {
      {10, "inside A"},
      {14, "inside B"},
      {16 + 7, "inside the sequence names"},
      {names - 1, "inside the part names"},
      {names + 2, "inside the first K"},
      {names + 4 + 6, "inside a key's easing value"},
      {names + 4 + 8 + 30, "inside a pose"},
      {whole.size() - 1, "one byte short"},
  };
  for (const Cut& cut : cuts) {
    Put("Anim/cut.va", whole.substr(0, cut.size));
    Animation anim;
    // An older sequence is planted so that the check after the throw covers both leftovers: what
    // was there before and what was read before the cut.
    anim.Keys["Old"].resize(1);
    try {
      anim.Load("cut.va", world::AnimDir);
      // Records the failure without leaving the test, so the remaining cuts are still tried.
      ADD_FAILURE() << cut.where << ": no error";
    } catch (const std::runtime_error& e) {
      // The message has to carry the path in its backslash form, folder included.
      EXPECT_NE(std::string(e.what()).find("Anim\\cut.va"), std::string::npos) << cut.where << ": " << e.what();
    }
    EXPECT_TRUE(anim.Keys.empty()) << cut.where << ": nothing half-read is kept";
  }
}

TEST_F(AnimationFileTest, HugeCountsThrowBeforeAnythingIsSized) {
  // A naive reader would size 4 billion keys of 1000 parts, or 4 GB of names.
  std::string parts;
  for (int i = 0; i < 1000; i++) parts += "p" + std::to_string(i) + "\n";
  // One key of 1000 parts takes 8 + 24 * 1000 = 24,008 bytes. The record holds exactly one such
  // key but claims 4,294,967,295 of them.
  const std::string records = U32(0xFFFFFFFFu) + F32(0) + F32(0) + std::string(24 * 1000, '\0');
  // The size is chosen near the 32-bit limit: 16 + 0xFFFFFFF0 wraps to 0 in 32 bits, so a bounds
  // check done in that width would let it pass. In the next file the sum wraps to 5.
  const std::string hugeA = "V2GLANIM" + U32(0xFFFFFFF0u) + U32(0) + "Walk\n";
  const std::string hugeB = "V2GLANIM" + U32(5) + U32(0xFFFFFFF0u) + "Walk\n";
  for (const std::string& bytes : {RawFile("Walk\n", parts, records), hugeA, hugeB}) {
    Put("Anim/huge.va", bytes);
    Animation anim;
    // The exception type matters: running out of memory throws std::bad_alloc and an oversized
    // container std::length_error, and neither is a std::runtime_error, so an attempt to allocate
    // first would fail here.
    EXPECT_THROW(anim.Load("huge.va", world::AnimDir), std::runtime_error);
  }
}

TEST_F(AnimationFileTest, NameBlocksSplitAtAnyLineBreak) {
  // CR LF, a lone CR, a lone LF, and a last name without a break.
  const std::string records = U32(1) + F32(0) + F32(0) + Pose(P(1)) + Pose(P(2)) + Pose(P(3)) +  //
                              U32(1) + F32(0) + F32(0) + Pose(P(4)) + Pose(P(5)) + Pose(P(6));
  // CR LF has to count as one break. Taken as two, it would put an empty name between Run and Hop,
  // which would use up the second record and leave none for Hop.
  Put("Anim/lines.va", RawFile("Run\r\nHop", "arm\rleg\nhead\r\n", records));
  Animation anim;
  anim.Load("lines.va", world::AnimDir);
  ASSERT_EQ(anim.Keys.size(), 2u);
  // Hop is the second name, so it must get the second record, whose poses are at X = 4, 5 and 6;
  // values 1 to 3 would mean that names and records had slipped.
  const AnimPose& hop = anim.Keys.at("Hop")[0];
  ASSERT_EQ(hop.size(), 3u);
  EXPECT_EQ(hop.at("arm").Location.X, 4);
  EXPECT_EQ(hop.at("leg").Location.X, 5);
  EXPECT_EQ(hop.at("head").Location.X, 6);
}

TEST_F(AnimationFileTest, SequenceListedTwiceTakesTheLaterRecord) {
  // The earlier record has two keys, more than either later one, so keys that were appended or
  // left over would show in the sizes checked below.
  const std::string first = U32(2) + F32(0) + F32(0) + Pose(P(1)) + F32(1) + F32(0) + Pose(P(2));
  Put("Anim/twice.va", RawFile("Walk\nWalk\n", "arm\n", first + U32(1) + F32(3) + F32(0.5f) + Pose(P(9))));
  Put("Anim/emptied.va", RawFile("Walk\nWalk\n", "arm\n", first + U32(0)));
  Animation anim;
  anim.Load("twice.va", world::AnimDir);
  ASSERT_EQ(anim.Keys.at("Walk").size(), 1u);
  EXPECT_EQ(anim.KeyTimes.at("Walk"), std::vector<float>{3});
  EXPECT_EQ(anim.KeyEases.at("Walk"), std::vector<float>{0.5f});
  EXPECT_EQ(anim.Keys.at("Walk")[0].at("arm").Location.X, 9);
  EXPECT_EQ(anim.LastTime("Walk"), 3);

  // Zero keys in the later record must also remove the two keys already read for the same name,
  // not just add nothing.
  anim.Load("emptied.va", world::AnimDir);
  EXPECT_FALSE(anim.Keys.count("Walk")) << "a later record without keys leaves nothing to play";
  EXPECT_TRUE(anim.KeyTimes.at("Walk").empty());
  EXPECT_TRUE(anim.KeyEases.at("Walk").empty());
}

TEST_F(AnimationFileTest, EmptySequenceNameIsReadPastButNotKept) {
  // The actor's empty CurrentAnim means "no sequence": no file may pose it.
  const std::string records = U32(1) + F32(0) + F32(0) + Pose(P(1)) + U32(1) + F32(0) + F32(0) + Pose(P(2));
  // The leading break makes the first name empty. Its record of 4 + 8 + 24 = 36 bytes still has to
  // be consumed, or Walk would be given the pose at X = 1 instead of 2.
  Put("Anim/blank.va", RawFile("\nWalk\n", "arm\n", records));
  Animation anim;
  anim.Load("blank.va", world::AnimDir);
  EXPECT_FALSE(anim.KeyTimes.count(""));
  EXPECT_FALSE(anim.Keys.count(""));
  EXPECT_EQ(anim.Keys.at("Walk")[0].at("arm").Location.X, 2);
}

// The reader splits names at CR and LF, drops an empty sequence name, lets a later duplicate
// replace the earlier one and expects one pose per part. A file written from one of these cases
// would load as something else, so the encoder throws instead of writing it.
TEST(AnimationEncodeTest, RefusesWhatTheReaderCouldNotGiveBack) {
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    std::vector<AnimSequenceRecord> seqs;
  } cases[] = {
      {"too few poses", {"arm", "leg"}, {{"Walk", {{0, 0, {P(1)}}}}}},
      {"too many poses", {"arm"}, {{"Walk", {{0, 0, {P(1), P(2)}}}}}},
      {"line break in a sequence name", {"arm"}, {{"Wa\nlk", {}}}},
      {"line break in a part name", {"a\rm"}, {{"Walk", {}}}},
      {"empty sequence name", {"arm"}, {{"", {}}}},
      {"sequence twice", {"arm"}, {{"Walk", {}}, {"Walk", {}}}},
      {"part twice", {"arm", "arm"}, {{"Walk", {}}}},
  };
  for (const Case& c : cases) EXPECT_THROW(EncodeAnimFile(c.parts, c.seqs), std::invalid_argument) << c.what;
}

TEST(AnimationPoseTest, ByBytesTakesExactlyOnePoseRecord) {
  // This overload takes the location first and the rotation second. Six different numbers make a
  // swapped pair or axis visible.
  const std::string bytes = Pose(Animation::Anim({4, 5, 6}, {1, 2, 3}));
  AnimData d = Animation::byBytes(bytes);
  EXPECT_EQ(d.Rotation, (Rotator{1, 2, 3}));
  EXPECT_EQ(d.Location, (Vector{4, 5, 6}));
  d = Animation::Anim(4, 5, 6, 1, 2, 3);
  EXPECT_EQ(d.Rotation, (Rotator{1, 2, 3}));
  EXPECT_EQ(d.Location, (Vector{4, 5, 6}));
  // Lengths of 23, 25 and 0 bytes each give the zero pose; a record of the wrong size is not read
  // in part.
  for (const std::string& wrong : {bytes.substr(0, 23), bytes + "x", std::string()}) {
    d = Animation::byBytes(wrong);
    EXPECT_EQ(d.Rotation, (Rotator{0, 0, 0})) << wrong.size();
    EXPECT_EQ(d.Location, (Vector{0, 0, 0})) << wrong.size();
  }
}

// A sequence straight into the record: times, eases and the arm's pose per key.
void AddSequence(Animation* anim, const std::string& name, const std::vector<float>& times,
                 const std::vector<float>& eases, const std::vector<AnimData>& arm) {
  // The three lists are matched by index, so they must be equally long.
  anim->KeyTimes[name] = times;
  anim->KeyEases[name] = eases;
  auto& keys = anim->Keys[name];
  keys.clear();
  // The mesh of the fixture has no tail, so this extra part shows whether a pose was filtered by
  // the mesh or handed back whole.
  for (const AnimData& d : arm) keys.push_back({{"arm", d}, {"tail", P(-7)}});
}

// Gives FrameAnim a record and a mesh that overlap in one part: the sequences hold arm and tail,
// the mesh has arm and body. Each sequence isolates one rule of the lookup, and the tests share
// them because SetUp builds them afresh.
class AnimationFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming a part through operator[] is enough to create it; the lookup needs the name, not any
    // geometry.
    mesh_.Objects["arm"];
    mesh_.Objects["body"];
    anim_.AnimatedMesh = &mesh_;
    AddSequence(&anim_, "Walk", {0, 1, 2}, {0, 0, 0}, {P(0, 0, 0), P(10, 0, 1000), P(30, 0, 3000)});
    // The same motion as Walk with its keys stored out of order. At 1.75 the neighbours by time
    // are X = 10 and X = 30, giving 10 + 0.75 * 20 = 25, so keys must be searched by time and not
    // by position.
    AddSequence(&anim_, "Shuffled", {2, 0, 1}, {0, 0, 0}, {P(30), P(0), P(10)});
    // Two keys share time 1. The one stored first, at X = 10, wins; the 99 would show at once if
    // the later one were taken.
    AddSequence(&anim_, "Tie", {0, 1, 1}, {0, 0, 0}, {P(0), P(10), P(99)});
    // The ease of the key that ends a segment shapes it; key 0's is not used.
    AddSequence(&anim_, "EaseIn", {0, 1}, {-5, 1}, {P(0), P(16)});
    // A quarter of the way through 16 units, ease 1 gives 16 * 0.0625 = 1 and ease -1 gives 16 *
    // 0.5 = 8, where a straight line would give 4.
    AddSequence(&anim_, "EaseOut", {0, 1}, {5, -1}, {P(0), P(16)});
    // Angles take the shorter way round. From 65000 to 500 the target becomes 66036, a step of
    // 1036, so a quarter gives 65259. From 500 to 65000 the start is raised instead, and 66036 -
    // 259 = 65777. The result may pass 65536 and is not brought back.
    AddSequence(&anim_, "Wrap", {0, 1}, {0, 0}, {P(0, 65000, 500, 100), P(0, 500, 65000, 300)});
    // Fixes the boundary of the shorter way: a difference of 32768 has its smaller end raised by a
    // turn, so the middle is (65536 + 32768) / 2 = 49152, while 32767 is still blended directly to
    // 16383.5.
    AddSequence(&anim_, "Half", {0, 1}, {0, 0}, {P(0, 0, 32768, 32767), P(0, 32768, 0, 0)});
  }
  rMesh mesh_;
  Animation anim_;
};

TEST_F(AnimationFrameTest, PoseBetweenAndAtTheKeys) {
  struct Case {
    const char* seq;
    float t;
    AnimData arm;
  } cases[] = {
      {"Walk", 0.5f, P(5, 0, 500)},     // halfway between keys 0 and 1
      {"Walk", 1.0f, P(10, 0, 1000)},   // exactly key 1
      {"Walk", 1.5f, P(20, 0, 2000)},
      {"Walk", 3.0f, P(30, 0, 3000)},   // after the last key
      {"Walk", -1.0f, P(0, 0, 0)},      // before the first key
      {"Shuffled", 0.5f, P(5)},
      {"Shuffled", 1.75f, P(25)},
      {"Tie", 0.5f, P(5)},              // the earlier of two keys at one time
      {"Tie", 1.0f, P(10)},
      {"EaseIn", 0.25f, P(1)},          // s squared: a sixteenth of the way
      {"EaseOut", 0.25f, P(8)},         // square root of s
      {"Wrap", 0.25f, P(0, 65259, 65777, 150)},
      {"Wrap", 0.5f, P(0, 65518, 65518, 200)},
      {"Wrap", 0.75f, P(0, 65777, 65259, 250)},
      {"Half", 0.5f, P(0, 49152, 49152, 16383.5f)},  // a half turn either way goes round through 65536
  };
  // Starts with parts that do not belong to the result and is then passed on from case to case, so
  // the overload has to clear the map before filling it.
  AnimPose reused = {{"body", P(1)}, {"stale", P(2)}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.seq) + " at " + std::to_string(c.t);
    AnimPose pose = anim_.FrameAnim(c.seq, c.t);
    // Stops here if the part is missing, because at() would otherwise throw out of the test.
    ASSERT_TRUE(pose.count("arm")) << what;
    ExpectPose(pose.at("arm"), c.arm, what);
    anim_.FrameAnim(c.seq, c.t, &reused);
    ASSERT_TRUE(reused.count("arm")) << what;
    ExpectPose(reused.at("arm"), c.arm, what + " (reused map)");
    EXPECT_EQ(reused.size(), pose.size()) << what << ": nothing stale is left";
  }
}

TEST_F(AnimationFrameTest, InBetweenPosesOnlyTheMeshPartsTheFileAnimates) {
  AnimPose between = anim_.FrameAnim("Walk", 0.5f);
  EXPECT_EQ(between.size(), 1u) << "body is not animated, tail is not in the mesh";
  EXPECT_TRUE(between.count("arm"));

  // At a key or past the ends the stored pose comes back whole.
  for (float t : {-1.0f, 1.0f, 3.0f}) EXPECT_EQ(anim_.FrameAnim("Walk", t).size(), 2u) << t;

  // Blending walks the mesh's parts and so yields nothing without a mesh, but a stored key is
  // returned without consulting it.
  anim_.AnimatedMesh = nullptr;
  EXPECT_TRUE(anim_.FrameAnim("Walk", 0.5f).empty());
  EXPECT_EQ(anim_.FrameAnim("Walk", 1.0f).size(), 2u);
}

TEST_F(AnimationFrameTest, UnknownOrEmptyNameGivesNoPose) {
  // Creates empty time and ease lists with no entry in Keys, the state a load leaves for a
  // sequence without keys.
  anim_.KeyTimes["Idle"];
  anim_.KeyEases["Idle"];
  for (const char* name : {"", "Nope", "Idle"}) {
    EXPECT_TRUE(anim_.FrameAnim(name, 0).empty()) << name;
    // The caller's map must come back empty, not with its old arm pose, when there is nothing to
    // show.
    AnimPose reused = {{"arm", P(1)}};
    anim_.FrameAnim(name, 0, &reused);
    EXPECT_TRUE(reused.empty()) << name;
  }
}

TEST_F(AnimationFrameTest, LastTimeIsTheLatestKeyAndNeverNegative) {
  // The latest key sits in the middle, so taking the last element would give 0.7 instead of 1.5.
  AddSequence(&anim_, "Odd", {0.2f, 1.5f, 0.7f}, {0, 0, 0}, {P(0), P(0), P(0)});
  // The only key is at -1, and the length is still 0: the search for the latest time does not go
  // below zero.
  AddSequence(&anim_, "Early", {-1}, {0}, {P(0)});
  EXPECT_EQ(anim_.LastTime("Odd"), 1.5f);
  EXPECT_EQ(anim_.LastTime("Early"), 0);
  EXPECT_EQ(anim_.LastTime("Nope"), 0);
  EXPECT_EQ(anim_.LastTime("Walk"), 2);
}

// Clearing drops the sequences only. The current pose and the mesh pointer stay, so the mesh need
// not be attached again before new sequences are used.
TEST_F(AnimationFrameTest, ClearKeepsFrameAndMesh) {
  anim_.Frame = {{"arm", P(3)}};
  anim_.Clear();
  EXPECT_TRUE(anim_.Keys.empty());
  EXPECT_TRUE(anim_.KeyTimes.empty());
  EXPECT_TRUE(anim_.KeyEases.empty());
  EXPECT_EQ(anim_.Frame.size(), 1u);
  EXPECT_EQ(anim_.AnimatedMesh, &mesh_);
}

// A mesh file of two root parts without triangles: arm at (1, 2, 3), body at 0.
std::string TwoPartMesh() {
  auto object = [](const std::string& text, Vector at) {
    // The first number is the length of the text block, taken from the text itself so that the two
    // cannot disagree.
    return U32(text.size()) + U32(0) + text + F32(at.X) + F32(at.Y) + F32(at.Z);
  };
  // The zero bytes are appended as single characters, because a string built from one literal
  // would end at the first of them.
  return std::string("V2GLMESH") + '\0' + '\0' + '\2' + '\0' + object("arm\n\n", {1, 2, 3}) +
         object("body\n\n", {0, 0, 0});
}

// An actor with a mesh and an animation of its own that counts how often a sequence ends. Both
// overrides call the base first, so the actor's normal behaviour is what gets tested.
class Puppet : public Actor {
 public:
  int Ends = 0;
  void DP() override {
    // The names have to be set here because Spawn returns with both files already loaded, which
    // the fixture asserts.
    Actor::DP();
    MeshName = "puppet.msh";
    AnimName = "puppet.va";
  }
  void AnimEnd() override {
    Actor::AnimEnd();
    Ends++;
  }
};

class AnimationActorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Both files must exist before Spawn, which loads them.
    Put("mesh/puppet.msh", TwoPartMesh());
    Put("Anim/puppet.va",
        EncodeAnimFile({"arm"}, {{"Wave", {{0, 0, {P(0, 0, 100)}}, {1, 0, {P(10, 0, 1100)}}}},
                                 {"Empty", {}}}));
    puppet_ = Spawn<Puppet>(nullptr);
    ASSERT_TRUE(puppet_->bHasMesh);
    ASSERT_TRUE(puppet_->bHasAnim);
    // Blending looks up parts through this pointer, so it has to be the very mesh whose parts are
    // checked.
    ASSERT_EQ(puppet_->Anim.AnimatedMesh, puppet_->LoadedMesh);
    // The parts as the mesh reader leaves them, with a turned base for the arm.
    rMeshObj& arm = Arm();
    arm.BaseLocation = {1, 2, 3};
    // A yaw this close to a full turn makes the sum with the animated yaw pass 65536.
    arm.BaseRotation = {0, 65000, 0};
    Body().Location = Body().BaseLocation = {0, 0, 0};
  }
  // Returns a reference into the loaded mesh, so a test sees the latest tick's pose and can also
  // set a part by hand.
  rMeshObj& Arm() { return puppet_->LoadedMesh->Objects["arm"]; }
  rMeshObj& Body() { return puppet_->LoadedMesh->Objects["body"]; }
  std::shared_ptr<Puppet> puppet_;
};

// Four ticks of 0.3 would reach 1.2, so the fourth is held at the length, 1.0. The end is reported
// one tick later, which gives the last pose a tick of its own on the mesh.
TEST_F(AnimationActorTest, PlayOnceShowsTheLastPoseThenEnds) {
  puppet_->PlayAnim("Wave");
  EXPECT_EQ(puppet_->AnimMode, 1);
  EXPECT_EQ(puppet_->AnimLength, 1.0f);
  const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f};
  for (float want : expected) {
    puppet_->Tick(0.3f);
    EXPECT_NEAR(puppet_->AnimTime, want, 1e-5);
    EXPECT_EQ(puppet_->Ends, 0);
  }
  EXPECT_EQ(puppet_->AnimTime, 1.0f) << "clamped to the length exactly";
  EXPECT_FLOAT_EQ(Arm().Location.X, 1 + 10) << "the last key's pose is shown";
  puppet_->Tick(0.3f);
  EXPECT_EQ(puppet_->Ends, 1);
  EXPECT_EQ(puppet_->AnimMode, 0);
  EXPECT_EQ(puppet_->CurrentAnim, "");
  EXPECT_EQ(puppet_->AnimTime, 1.0f);
  // With the mode back at 0, a further tick must not report the end a second time.
  puppet_->Tick(0.3f);
  EXPECT_EQ(puppet_->Ends, 1);
  EXPECT_FLOAT_EQ(Arm().Location.X, 11) << "with no sequence the mesh keeps its last pose";
}

TEST_F(AnimationActorTest, LoopShowsTheLastPoseOnceThenRestartsAtZero) {
  puppet_->LoopAnim("Wave");
  EXPECT_EQ(puppet_->AnimMode, 2);
  for (int i = 0; i < 4; i++) puppet_->Tick(0.3f);
  EXPECT_EQ(puppet_->AnimTime, 1.0f);
  EXPECT_FLOAT_EQ(Arm().Location.X, 11);
  // The restart lands on 0 exactly, not on the 0.2 that would be left over from 1.2; the step
  // after it counts from there.
  puppet_->Tick(0.3f);
  EXPECT_EQ(puppet_->AnimTime, 0.0f) << "the restart does not add the tick's time";
  EXPECT_FLOAT_EQ(Arm().Location.X, 1);
  puppet_->Tick(0.3f);
  EXPECT_NEAR(puppet_->AnimTime, 0.3f, 1e-6);
  EXPECT_NEAR(Arm().Location.X, 1 + 3, 1e-4);
  EXPECT_EQ(puppet_->Ends, 0);
  EXPECT_EQ(puppet_->CurrentAnim, "Wave");
}

TEST_F(AnimationActorTest, UnknownOrKeylessSequenceChangesNothing) {
  puppet_->LoopAnim("Wave");
  puppet_->Tick(0.3f);
  // Nope is not in the file and Empty is there without keys. Both entry points have to refuse such
  // names before touching the mode, time or length of the running loop.
  for (const char* name : {"Nope", "Empty", ""}) {
    puppet_->PlayAnim(name);
    puppet_->LoopAnim(name);
    EXPECT_EQ(puppet_->AnimMode, 2) << name;
    EXPECT_EQ(puppet_->CurrentAnim, "Wave") << name;
    EXPECT_NEAR(puppet_->AnimTime, 0.3f, 1e-6) << name;
    EXPECT_EQ(puppet_->AnimLength, 1.0f) << name;
  }
}

TEST_F(AnimationActorTest, PoseIsAddedToTheBaseOfEachAnimatedPart) {
  // A marker that neither the base nor the animation would produce, so any write to the body
  // shows.
  Body().Location = {9, 9, 9};
  // Setting the fields by hand picks an exact moment, and a tick of 0 then poses the mesh without
  // moving time on.
  puppet_->CurrentAnim = "Wave";
  puppet_->AnimTime = 0.5f;
  puppet_->Tick(0);
  EXPECT_EQ(Arm().Location, (Vector{1 + 5, 2, 3}));
  // 65000 + 600 goes round the turn: rotator addition wraps.
  EXPECT_NEAR(Arm().Rotation.Yaw, 65600 - 65536, 1e-2);
  EXPECT_EQ(Body().Location, (Vector{9, 9, 9})) << "a part the file does not name keeps its pose";

  // The mesh is shared: a second actor's pose is written just before its own draw.
  auto other = Spawn<Puppet>(nullptr);
  // The rest of the test means something only if both actors really write to one mesh.
  ASSERT_EQ(other->LoadedMesh, puppet_->LoadedMesh);
  other->CurrentAnim = "Wave";
  other->AnimTime = 1.0f;
  other->Tick(0);
  EXPECT_EQ(Arm().Location, (Vector{11, 2, 3}));
  // The first actor's time is still 0.5, so its tick writes 1 + 5 = 6 over the other's 11. Adding
  // to the current location instead of the base would have given 16.
  puppet_->Tick(0);
  EXPECT_EQ(Arm().Location, (Vector{6, 2, 3}));
}

}  // namespace
