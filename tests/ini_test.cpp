// Tests of the configuration file reader: the copy from "default.ini", the
// line endings, the pairs and the sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/files.h"
#include "shell/settings/ini.h"
#include "tests/world_fixture.h"

namespace {

using Sections = std::unordered_map<std::string, Ini::Section>;

// Tests use bare file names, so they read and write in the current directory, and the file that
// Ini opens is the one the test just put there.
class IniTest : public TempDirTest {
 protected:
  // Loads text written to "t.ini".
  static Sections Load(const std::string& text) {
    // Tests call this repeatedly, so each call has to replace the previous text in full; leftovers
    // would show up as extra pairs in the compared maps.
    Put("t.ini", text);
    return Ini("t.ini").Sections;
  }
};

TEST_F(IniTest, MissingFileIsCopiedFromDefaultsByteForByte) {
  // CRLF endings, bytes that are not valid UTF-8 and a last line without a newline would each
  // expose a copy made through text conversion or line by line.
  const std::string defaults = "; shipped settings\r\n[Global]\r\nWidth=640\r\nName=\xE9t\xE9\r\n\r\nTail=1";
  Put("default.ini", defaults);

  Ini ini("WR.ini");

  std::string copy;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &copy));
  EXPECT_EQ(copy, defaults);
  // Tail still lands in Global, because a blank line does not close a section, and it is read
  // although no newline ends it.
  EXPECT_EQ(ini.Sections, (Sections{{"Global", {{"Width", "640"}, {"Name", "\xE9t\xE9"}, {"Tail", "1"}}}}));
}

TEST_F(IniTest, ALinkToAMissingFileGetsTheCopyWhereItLeads) {
  Put("default.ini", "[Global]\nWidth=640\n");
  std::filesystem::create_directory("conf");
  // The target is resolved from the link's own directory. It does not exist yet, so the link
  // dangles and WR.ini counts as missing, yet the copy has to go through the link, not replace it.
  std::filesystem::create_symlink("conf/mine.ini", "WR.ini");
  EXPECT_EQ(Ini("WR.ini").Sections.at("Global").at("Width"), "640");
  EXPECT_TRUE(std::filesystem::is_symlink("WR.ini"));
  std::string copy;
  ASSERT_TRUE(files::ReadWhole("conf/mine.ini", &copy));
  EXPECT_EQ(copy, "[Global]\nWidth=640\n");
}

TEST_F(IniTest, ExistingFileIsNotTouched) {
  // The two widths differ so that a read from the defaults, or a copy over the existing file,
  // would be noticed.
  Put("default.ini", "[Global]\nWidth=640\n");
  Put("WR.ini", "[Global]\nWidth=800\n");
  EXPECT_EQ(Ini("WR.ini").Sections.at("Global").at("Width"), "800");
  std::string kept;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &kept));
  EXPECT_EQ(kept, "[Global]\nWidth=800\n");
}

struct FailureCase {
  const char* what;
  std::function<void()> prepare;
  const char* fileName;
};

TEST_F(IniTest, UnusableFilesFailNamingTheFile) {
  // A directory in place of a file gives a name that exists but cannot be read as one.
  const FailureCase cases[] = {
      {"neither file exists", [] {}, "WR.ini"},
      {"defaults cannot be read", [] { std::filesystem::create_directory("default.ini"); }, "WR.ini"},
      {"the copy cannot be written", [] { Put("default.ini", "[Global]\n"); }, "nowhere/WR.ini"},
      {"the file cannot be read", [] { std::filesystem::create_directory("Dir.ini"); }, "Dir.ini"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left default.ini as a directory or a file, and either would change
    // how the next case fails.
    std::filesystem::remove_all("default.ini");
    c.prepare();
    try {
      Ini ini(c.fileName);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fileName), std::string::npos) << e.what();
    }
    // A failed copy must not leave an empty or partial file, which the next start would take for
    // the user's settings.
    EXPECT_FALSE(files::IsRegularFile(c.fileName));
  }
}

TEST_F(IniTest, EveryLineEndingGivesTheSamePairs) {
  const Sections want{{"", {{"top", "0"}}}, {"Global", {{"Width", "640"}, {"Height", "480"}}}};
  // The last text mixes endings: in "\n\r" the stray CR must count as a blank line and not become
  // part of the key, as in "\rWidth".
  const char* texts[] = {
      "top=0\r\n[Global]\r\nWidth=640\r\n\r\nHeight=480\r\n",
      "top=0\n[Global]\nWidth=640\n\nHeight=480\n",
      "top=0\r[Global]\rWidth=640\r\rHeight=480\r",
      "top=0\n[Global]\nWidth=640\n\nHeight=480",
      "top=0\r\n[Global]\n\rWidth=640\r\rHeight=480",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_EQ(Load(text), want);
  }
}

struct PairCase {
  const char* line;
  const char* key;
  const char* value;
};

TEST_F(IniTest, PairsAreSplitAtTheEqualsSignsAndKeptAsWritten) {
  // The value stops at the second equals sign, so "a=b=c" loses "c" and "k==v" yields an empty
  // value. Blanks and semicolons are ordinary characters.
  const PairCase cases[] = {
      {"a=b", "a", "b"},
      {"a=b=c", "a", "b"},
      {"a=", "a", ""},
      {"=b", "", "b"},
      {"Width = 640", "Width ", " 640"},
      {"\tKey=Va;ue ", "\tKey", "Va;ue "},
      {"k==v", "k", ""},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Load(std::string("[S]\n") + c.line + "\n"), (Sections{{"S", {{c.key, c.value}}}}));
  }
}

TEST_F(IniTest, LinesWithoutEqualsAreSkippedAndLaterDuplicatesWin) {
  // A semicolon starts no comment: a line is skipped only for lacking an equals sign.
  EXPECT_EQ(Load("[S]\n; Width=1 is a pair, this is not\nWidth\nWidth=640\nWidth=800\n"),
            (Sections{{"S", {{"; Width", "1 is a pair, this is not"}, {"Width", "800"}}}}));
}

// A section comes into being with its first pair, not its header, so looking up an empty one with
// at() throws.
TEST_F(IniTest, SectionHeaders) {
  // Names are case-sensitive.
  Sections lower = Load("[global]\nWidth=640\n");
  EXPECT_EQ(lower.count("Global"), 0u);
  EXPECT_EQ(lower.at("global").at("Width"), "640");

  // A trailing blank makes the line no header; its pairs stay where they were.
  EXPECT_EQ(Load("[A]\nx=1\n[B] \ny=2\n"), (Sections{{"A", {{"x", "1"}, {"y", "2"}}}}));

  // Every bracket is dropped from the name.
  EXPECT_EQ(Load("[a[b]c]\nk=v\n"), (Sections{{"abc", {{"k", "v"}}}}));

  // Pairs before the first header, and after an empty header, go to "".
  EXPECT_EQ(Load("k=1\n[A]\nk=2\n[]\nj=3\n"), (Sections{{"", {{"k", "1"}, {"j", "3"}}}, {"A", {{"k", "2"}}}}));

  // A section can be reopened; a header with nothing after it stores nothing.
  EXPECT_EQ(Load("[A]\nx=1\n[B]\n[A]\ny=2\n"), (Sections{{"A", {{"x", "1"}, {"y", "2"}}}}));
}

}  // namespace
