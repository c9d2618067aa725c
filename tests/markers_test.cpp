// The vehicle table and the unlock markers: which rows the start-up check
// offers for which marker files, the ending's unlock, and writes that fail
// for real (a directory in the way, a file for a folder, a full disk)
// without losing a valid marker.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/markers.h"
#include "battle/unit.h"
#include "core/notice.h"
#include "core/world.h"
#include "tests/world_fixture.h"

namespace fs = std::filesystem;

namespace {

// Takes exactly eight floats: the parameter is a bare pointer, so a shorter array would be read
// past its end by the 32-byte copy.
std::string Bytes(const float values[8]) {
  std::string out(32, '\0');
  std::memcpy(out.data(), values, 32);  // the test machine is little-endian, as the files are
  return out;
}

std::string Read(const std::string& name) {
  std::string bytes;
  // The result of the read is dropped, so a caller cannot tell a failed read from the returned
  // string alone.
  files::ReadWhole(name, &bytes);
  return bytes;
}

// Every name in the working directory.
std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  // A directory is walked in no promised order, so the names are sorted before tests compare them
  // with literal lists or earlier listings.
  std::sort(names.begin(), names.end());
  return names;
}

// Files cannot grow past `bytes` while this lives: a disk that fills up,
// for root as for anyone.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    // By default a write past the limit raises SIGXFSZ and ends the process. Ignored, the write
    // fails with an error instead, as on a full disk, so this has to come before the limit is
    // lowered.
    old_signal_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    // The hard limit is kept and just the soft one lowered, because an ordinary user may raise a
    // soft limit again but not a hard one.
    rlimit tight = old_;
    tight.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~FullDisk() {
    // Undone in reverse order, so that the tight limit is never in force with the old signal
    // handling.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  sighandler_t old_signal_;
};

class MarkersTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    platform::Set(&clock_);  // the notices' clock
    // A global that BuildTable and Unlock change, so each test sets it back to the three rows
    // offered without markers.
    UnitNums = 3;
  }
  void TearDown() override {
    // The pending unlock and the notice are global state and would leak into the next test.
    markers::ClearPending();
    notice::Clear();
    // The platform was set by address and clock_ dies with the fixture, so the pointer is
    // withdrawn first.
    platform::Set(nullptr);
    UnitNums = 3;
    TempDirTest::TearDown();
  }
  platform::HeadlessPlatform clock_{16};
};

TEST_F(MarkersTest, TheStartUpCheckUnlocksRowsForValidMarkersOnly) {
  const std::string wr = Bytes(world::cData), wr2 = Bytes(world::cData2);
  std::string changed = wr;
  // Byte 13 lies in the fourth float (bytes 12 to 15). One low bit there changes the value very
  // slightly, so the check must be exact, with no tolerance.
  changed[13] ^= 0x01;
  std::string changed2 = wr2;
  // Byte 30 lies in the last float (bytes 28 to 31), which shows that the comparison reaches the
  // end of the marker.
  changed2[30] ^= 0x40;
  // These are 31, 33 and 64 bytes long. The two longer ones begin with a valid marker, so checking
  // just the first 32 bytes would wrongly accept them.
  const std::string shortWr = wr.substr(0, 31), longWr = wr + '\0', twiceWr = wr + wr;
  struct Files {
    const char* what;
    const std::string* first;   // contents of wr.dat, null for none
    const std::string* second;  // of wr2.dat
    unsigned rows;
  };
  const std::string empty;
  // The second marker counts only on top of a valid first one: 3 rows, 4 with wr.dat, 5 with both.
  // A good wr2.dat beside a bad wr.dat therefore still gives 3.
  const Files cases[] = {
      {"no markers", nullptr, nullptr, 3},
      {"wr.dat valid", &wr, nullptr, 4},
      {"both valid", &wr, &wr2, 5},
      {"one float of wr.dat changed", &changed, &wr2, 3},
      {"wr.dat one byte short", &shortWr, &wr2, 3},
      {"wr.dat one byte long", &longWr, &wr2, 3},
      {"wr.dat twice over", &twiceWr, &wr2, 3},
      {"wr.dat empty", &empty, &wr2, 3},
      {"wr2.dat without wr.dat", nullptr, &wr2, 3},
      {"wr2.dat changed", &wr, &changed2, 4},
      {"wr2.dat holds the first marker", &wr, &wr, 4},
      {"the markers swapped", &wr2, &wr, 3},
  };
  for (const Files& c : cases) {
    fs::remove(world::cDatFile);
    fs::remove(world::cDatFile2);
    if (c.first) Put(world::cDatFile, *c.first);
    if (c.second) Put(world::cDatFile2, *c.second);
    EXPECT_EQ(markers::Check(), c.rows) << c.what;
    unit::BuildTable();
    EXPECT_EQ(UnitNums, c.rows) << c.what;
    // The table holds five rows whatever is unlocked; UnitNums says how many are offered. A table
    // that was appended to would have ten rows in the second case.
    EXPECT_EQ(unit::UData.size(), 5u) << "the table is refilled, not added to";
  }
  // The last case left a regular file of this name, which would keep the folder from being
  // created.
  fs::remove(world::cDatFile);
  fs::create_directory(world::cDatFile);
  EXPECT_EQ(markers::Check(), 3u) << "a folder named wr.dat";
}

TEST_F(MarkersTest, EveryRowReversesAtTwentyFiveAndFitsItsMeters) {
  unit::BuildTable();
  ASSERT_EQ(unit::UData.size(), 5u);
  const char* names[] = {"SCP-40", "HBK-verS", "TPR 2nd", "THUBID 05", "TWINENIV"};
  for (int row = 0; row < 5; row++) {
    const UnitData& d = unit::UData[row];
    EXPECT_EQ(d.Name, names[row]);
    EXPECT_EQ(d.BackSpeed, 25) << d.Name;
    // The order must match that of UD_MIN and UD_AREA, which are read with the same index below.
    const float fields[5] = {d.Acceleration, d.Weight, d.Braking, d.Handling, d.Strength};
    for (int i = 0; i < 5; i++) {
      float fill = (fields[i] - UD_MIN[i]) / UD_AREA[i];
      // A value equal to the minimum would show an empty meter and fails; one at minimum plus area
      // fills it exactly and passes.
      EXPECT_GT(fill, 0) << d.Name << " meter " << i;
      EXPECT_LE(fill, 1) << d.Name << " meter " << i;
    }
  }
}

TEST_F(MarkersTest, TheMarkersAreEightFiniteValuesOfTheirOwn) {
  bool anyNonZero = false, differ = false;
  for (int i = 0; i < 8; i++) {
    EXPECT_TRUE(std::isfinite(world::cData[i]) && std::isfinite(world::cData2[i]));
    anyNonZero = anyNonZero || world::cData[i] != 0 || world::cData2[i] != 0;
    // NaN compares unequal to everything, itself included, so this and the line above mean
    // something only together with the finiteness check.
    differ = differ || world::cData[i] != world::cData2[i];
  }
  EXPECT_TRUE(anyNonZero);
  EXPECT_TRUE(differ);
}

TEST_F(MarkersTest, ClearingTheGameUnlocksAtOnceAndNeverPastFive) {
  struct Case {
    std::vector<bool> endings;  // bonus or not, one clear each
    std::vector<unsigned> rows;
  };
  // A clear without the bonus gives the fourth row and repeating it adds nothing. A bonus clear
  // gives both rows at once, even as the first, and a later plain clear takes none back.
  const Case cases[] = {
      {{false, false}, {4, 4}},
      {{false, true, true}, {4, 5, 5}},
      {{true, false, true}, {5, 5, 5}},
  };
  for (const Case& c : cases) {
    fs::remove(world::cDatFile);
    fs::remove(world::cDatFile2);
    // An invalid marker is already there, so the unlock has to replace it rather than be content
    // that the file exists.
    Put(world::cDatFile, "junk");
    UnitNums = 3;
    for (size_t i = 0; i < c.endings.size(); i++) {
      markers::Unlock(c.endings[i]);
      EXPECT_EQ(UnitNums, c.rows[i]) << "clear " << i;
      EXPECT_EQ(markers::Check(), c.rows[i]) << "and so at the next start, clear " << i;
    }
    EXPECT_EQ(Read(world::cDatFile), Bytes(world::cData));
    if (c.rows.back() == 5) {
      EXPECT_EQ(Read(world::cDatFile2), Bytes(world::cData2));
    }
    std::vector<std::string> expected = {"wr.dat"};
    if (c.rows.back() == 5) expected.push_back("wr2.dat");
    EXPECT_EQ(Listing(), expected) << "nothing else is left in the folder";
  }
}

TEST_F(MarkersTest, AWriteThatFailsKeepsTheOldMarker) {
  // Not a valid marker, so if these values reached wr.dat the check at the end would fall from 4
  // to 3.
  const float other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* what;
    std::string target;
    std::function<void()> prepare;
    bool fullDisk;
  };
  const Case cases[] = {
      {"a folder in the way", "wr.dat", [] { fs::create_directory("wr.dat"); }, false},
      {"the folder is a file", "game/wr.dat", [] { Put("game", "not a folder"); }, false},
      {"the disk fills up", "wr.dat", [] { ASSERT_TRUE(markers::Write("wr.dat", world::cData)); }, true},
  };
  for (const Case& c : cases) {
    // Leftovers of one case would spoil the next: the folder named wr.dat would block the valid
    // marker that the third case writes.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    c.prepare();
    std::vector<std::string> before = Listing();
    // Empty for the first two cases, which have no old marker to keep, so the content checks below
    // run for the full disk alone.
    std::string old = fs::is_regular_file(c.target) ? Read(c.target) : "";
    bool written;
    {
      // Sixteen bytes are half a marker, so the write starts and then fails midway. The limit ends
      // with this block, before the test reports anything.
      FullDisk disk(c.fullDisk ? 16 : RLIM_INFINITY);
      written = markers::Write(c.target, other);
    }
    EXPECT_FALSE(written) << c.what;
    EXPECT_EQ(Listing(), before) << c.what << ": no half-written file is left";
    if (!old.empty()) {
      EXPECT_EQ(Read(c.target), old) << c.what;
      EXPECT_EQ(markers::Check(), 4u) << c.what << ": the old marker still unlocks";
    }
  }
}

TEST_F(MarkersTest, AFailedUnlockStaysPendingUntilARetryWritesIt) {
  fs::create_directory(world::cDatFile);  // in the way, as a full or read-only disk would be
  fs::create_directory(world::cDatFile2);
  testing::internal::CaptureStderr();
  // Both writes fail, yet the messages name the first file alone.
  markers::Unlock(true);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(UnitNums, 5u) << "offered for this run all the same";
  EXPECT_EQ(err, "wobble-racer: The unlock is not saved: wr.dat: Is a directory. It is tried again at the title.\n");
  EXPECT_EQ(markers::Pending(), "wr.dat: Is a directory");
  EXPECT_EQ(notice::Current(), "The unlock is not saved: wr.dat: Is a directory. It is tried again at the title.")
      << "on screen too";

  // One obstacle is removed at a time, to show that a retry writes what it can and stays pending
  // for the rest.
  fs::remove(world::cDatFile);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(markers::Retry()) << "wr2.dat is still in the way";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wobble-racer: The unlock is still not saved: wr2.dat: Is a directory\n");
  EXPECT_EQ(Read(world::cDatFile), Bytes(world::cData)) << "what could be written is";

  fs::remove(world::cDatFile2);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(markers::Retry());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wobble-racer: The unlock is saved at last in wr.dat and wr2.dat\n");
  EXPECT_EQ(notice::Current(), "The unlock is saved at last in wr.dat and wr2.dat");
  EXPECT_EQ(markers::Pending(), "");
  EXPECT_EQ(markers::Check(), 5u);

  // With nothing pending a retry succeeds without a word, and so does an unlock whose files can be
  // written.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(markers::Retry());
  markers::Unlock(true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "writes that work are silent";
}

}  // namespace
