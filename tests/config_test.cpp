// Tests of the six configuration settings: the strict whole-number
// conversion, reading them from section Global, and the entry's choice of
// configuration file from the command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/settings/config.h"
#include "shell/settings/ini.h"
#include "shell/test_.h"
#include "tests/world_fixture.h"

namespace {

// The number table feeds each text to both converters, while the file tests write a small ini into
// a temporary directory and read it back through Ini and config::Read. A failed read arrives as a
// std::runtime_error, whose text the tests search for the key and the file name. The last test
// turns to the choice of file name, which depends on the arguments and on which files exist.
struct NumberCase {
  const char* text;
  bool signedOk;
  // Compared only when signedOk is true; the 0 in refused rows is a filler. The same holds for
  // unsignedValue.
  int32_t signedValue;
  bool unsignedOk;
  uint32_t unsignedValue;
};

TEST(ConfigTest, WholeNumbersAreConvertedFromTheirWholeText) {
  // The rows sit on both sides of each type's limits: 2147483647 fits both, 2147483648 only the
  // unsigned one, and 4294967296 neither. Leading zeros do not count towards overflow, and the
  // unsigned reader refuses any sign, even in "+12" and "-0".
  const NumberCase cases[] = {
      {"640", true, 640, true, 640},
      {"0", true, 0, true, 0},
      {"007", true, 7, true, 7},
      {"+12", true, 12, false, 0},
      {"-12", true, -12, false, 0},
      {"-0", true, 0, false, 0},
      {"-1", true, -1, false, 0},
      {"2147483647", true, 2147483647, true, 2147483647u},
      {"2147483648", false, 0, true, 2147483648u},
      {"-2147483648", true, INT32_MIN, false, 0},
      {"-2147483649", false, 0, false, 0},
      {"4294967295", false, 0, true, 4294967295u},
      {"4294967296", false, 0, false, 0},
      {"00000000004294967295", false, 0, true, 4294967295u},
      {"99999999999999999999999", false, 0, false, 0},
      {"", false, 0, false, 0},
      {"+", false, 0, false, 0},
      {"-", false, 0, false, 0},
      {"+-1", false, 0, false, 0},
      {" 640", false, 0, false, 0},
      {"640 ", false, 0, false, 0},
      {"6 40", false, 0, false, 0},
      {"640\r", false, 0, false, 0},
      {"\t640", false, 0, false, 0},
      {"0x10", false, 0, false, 0},
      {"1e3", false, 0, false, 0},
      {"12a", false, 0, false, 0},
      {"12.0", false, 0, false, 0},
      {"\xEF\xBC\x91\xEF\xBC\x92", false, 0, false, 0},  // full-width 1 2
  };
  for (const NumberCase& c : cases) {
    // Printing a std::string quotes the text and escapes control characters, so a failing "640 "
    // can be told from "640\r".
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    int32_t s = 0;
    uint32_t u = 0;
    EXPECT_EQ(config::ParseSigned(c.text, &s), c.signedOk);
    if (c.signedOk) {
      EXPECT_EQ(s, c.signedValue);
    }
    EXPECT_EQ(config::ParseUnsigned(c.text, &u), c.unsignedOk);
    if (c.unsignedOk) {
      EXPECT_EQ(u, c.unsignedValue);
    }
  }
  // A NUL inside the value is a character like any other, and not a digit.
  int32_t s = 0;
  uint32_t u = 0;
  // The explicit length 2 keeps the NUL in the string; built from the literal alone it would be
  // "1", which converts.
  EXPECT_FALSE(config::ParseSigned(std::string("1\0", 2), &s));
  EXPECT_FALSE(config::ParseUnsigned(std::string("1\0", 2), &u));
}

class ConfigFileTest : public TempDirTest {
 protected:
  static std::string File(const std::string& global) { return "[Global]\n" + global; }
  // Every line ends in a newline, the last one too, because the missing-key test cuts out a key
  // together with its line end. The values are accepted ones, several at the end of their range.
  static constexpr const char* kGood =
      "Width=7680\nHeight=240\nFullScreen=3\nAntiAlias=-1\nReceivePort=65535\nSendPort=1\n";

  // Reads "c.ini" with the given bytes; the error text, or "" when it reads.
  static std::string ReadError(const std::string& bytes, config::Settings* out = nullptr) {
    Put("c.ini", bytes);
    try {
      Ini ini("c.ini");
      // Opening the file and reading the settings share one try block, so an error from either
      // comes back as text. An exception of another type is not caught and fails the test.
      config::Settings s = config::Read(ini, "c.ini");
      // Written only after a complete read; on failure the caller's settings stay as they were.
      if (out) *out = s;
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
};

TEST_F(ConfigFileTest, ReadsTheSixValuesUnchanged) {
  config::Settings s;
  // The Width=1 in a later section must not replace the 7680 from Global. A failed read ends the
  // test here, before settings that were never filled in are compared.
  ASSERT_EQ(ReadError(File(kGood) + "[Other]\nWidth=1\n", &s), "");
  EXPECT_EQ(s.Width, 7680);  // the window sides' ends
  EXPECT_EQ(s.Height, 240);
  // Neither 3 nor -1 is a plain on or off, yet both come through: these two settings are converted
  // without being narrowed to 0 and 1.
  EXPECT_EQ(s.FullScreen, 3);
  EXPECT_EQ(s.AntiAlias, -1);
  EXPECT_EQ(s.ReceivePort, 65535u);  // the ports' whole range, both ends
  EXPECT_EQ(s.SendPort, 1u);
}

struct BadFileCase {
  const char* what;
  std::string bytes;
  const char* key;  // the key the message must name
};

TEST_F(ConfigFileTest, BadOrMissingValuesStopWithTheKeyNamed) {
  // Four valid settings, so in the rows that use them only the Width and Height lines or the
  // section header can be at fault.
  const std::string rest = "FullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n";
  const BadFileCase cases[] = {
      {"blanks around the equals sign", File("Width = 640\nHeight=480\n" + rest), "Width"},
      {"a blank after the value", File("Width=640 \nHeight=480\n" + rest), "Width"},
      {"an empty value", File("Width=640\nHeight=\n" + rest), "Height"},
      {"a fraction", File("Width=640\nHeight=480\nFullScreen=0.5\nAntiAlias=0\nReceivePort=1\nSendPort=1\n"),
       "FullScreen"},
      {"a negative port", File("Width=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=-1\nSendPort=1\n"),
       "ReceivePort"},
      // A port the system would pick (0) or past 65535 would listen on a
      // port the waiting screen does not show.
      {"port 0", File("Width=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=0\nSendPort=1\n"),
       "ReceivePort"},
      {"port 65536", File("Width=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=1\nSendPort=65536\n"),
       "SendPort"},
      {"port 70001", File("Width=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=70001\nSendPort=1\n"),
       "ReceivePort"},
      {"a missing key", File("Width=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=1\n"), "SendPort"},
      {"a key in the wrong case", File("Width=640\nheight=480\n" + rest), "Height"},
      {"no section Global", "[global]\nWidth=640\nHeight=480\n" + rest, "Global"},
      {"the keys before any header", "Width=640\nHeight=480\n" + rest, "Global"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = ReadError(c.bytes);
    // A key in the wrong case counts as missing, so "height=480" is reported under the expected
    // spelling, Height. When the section itself is not found, the name looked for is Global.
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    EXPECT_NE(error.find("c.ini"), std::string::npos) << error;
  }
}

TEST_F(ConfigFileTest, EachMissingKeyIsNamed) {
  for (const char* key : {"Width", "Height", "FullScreen", "AntiAlias", "ReceivePort", "SendPort"}) {
    SCOPED_TRACE(key);
    // A fresh copy for each key, so exactly one line is missing at a time.
    std::string global = kGood;
    size_t at = global.find(std::string(key) + "=");
    // The + 1 takes the newline as well. For Width, at is 0 and the newline is at 10, so 11
    // characters go and the text then starts with "Height=".
    global.erase(at, global.find('\n', at) + 1 - at);
    std::string error = ReadError(File(global));
    EXPECT_NE(error.find(std::string("missing key ") + key), std::string::npos) << error;
  }
}

struct FileNameCase {
  std::vector<std::string> args;
  // Files created before the choice is made and removed after it.
  std::vector<std::string> existing;
  const char* chosen;
};

// The first argument is taken when it contains ".ini" in any letter case, not necessarily at the
// end, and names an existing file. Otherwise the answer is WR.ini, which no row creates, so the
// fallback does not depend on that file being there.
TEST_F(ConfigFileTest, ConfigFileNameTakesAnExistingIniArgument) {
  const FileNameCase cases[] = {
      {{}, {}, "WR.ini"},
      {{"My.INI"}, {"My.INI"}, "My.INI"},
      {{"x.ini.bak"}, {"x.ini.bak"}, "x.ini.bak"},
      {{"conf/Wide.Ini"}, {"conf/Wide.Ini"}, "conf/Wide.Ini"},
      {{"missing.ini"}, {}, "WR.ini"},
      {{"notes.txt"}, {"notes.txt"}, "WR.ini"},
      {{"notes.txt", "My.ini"}, {"notes.txt", "My.ini"}, "WR.ini"},  // only the first argument counts
      {{"My.ini", "notes.txt"}, {"My.ini"}, "My.ini"},
      {{""}, {}, "WR.ini"},
  };
  for (const FileNameCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    for (const std::string& name : c.existing) Put(name, "[Global]\n");
    EXPECT_EQ(test_::ConfigFileName(c.args), c.chosen);
    // Removed so that a later row finds only the files it lists itself.
    for (const std::string& name : c.existing) std::filesystem::remove(name);
  }
}

}  // namespace
