// Damaged font files, odd names and things in the way, through the library's
// loader and both text renderers: a clear result every time, and nothing
// written outside the frame buffer segment (the sanitizer build checks that).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "lib/font.h"
#include "lib/text.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "tests/support/special_nodes.h"
#include "machine/pc.h"
#include "tests/lib/draw_fixture.h"
#include "tests/support/bad_fonts.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

class RobustFontTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    dir_ = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    machine::SetCurrentDirectory(dir_);
  }
  static void ClearSegment() { std::memset(machine::SegmentA000(), kBackground, 65536); }
  fs::path dir_;
};

constexpr uint8_t kInk = 12;

TEST_F(RobustFontTest, DamagedFilesGiveTheirRecordAndDrawOnlyWhatTheyHold) {
  struct Expected {
    const char* label;
    bool fixedDraws, propDraws;
  };
  const Expected expected[] = {
      // clang-format off
      {"empty", false, false},        {"1 byte", false, false},      {"770 bytes", false, false},
      {"771 bytes", true, true},      {"8174 bytes", true, true},    {"100 000 bytes", true, true},
      {"height 0", false, false},     {"height 255", true, true},    {"width 0", false, true},
      // clang-format on
      {"width 200", true, true},
  };
  ASSERT_EQ(std::size(expected), badfonts::Files().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const badfonts::BadFont& bad = badfonts::Files()[i];
    ASSERT_STREQ(bad.label, expected[i].label);
    SCOPED_TRACE(bad.label);
    WriteBytes(dir_ / "BAD.GL1", bad.bytes);

    std::string name = "BAD";
    const std::string font = LoadFont(name);
    EXPECT_EQ(name, "BAD.GL1");
    if (bad.bytes.empty()) {
      EXPECT_EQ(font, "");
      EXPECT_TRUE(fs::exists(dir_ / "BAD.GL1"));  // reading never removes a file
    } else {
      EXPECT_EQ(font, bad.bytes.substr(0, 8174));  // no length is a multiple of 256
    }

    // Inside the screen, at its right and bottom edges, and left of it.
    const int places[][2] = {{10, 10}, {315, 197}, {-3, 0}, {0, 197}};
    const std::string text =
        "\x01"
        "AB";  // height 255 has data for the first glyphs only
    ClearSegment();
    DrawText(10, 10, kInk, text, font);
    EXPECT_EQ(!Written().empty(), expected[i].fixedDraws);
    ClearSegment();
    DrawTextProp(10, 10, kInk, text, font);
    EXPECT_EQ(!Written().empty(), expected[i].propDraws);
    ClearSegment();
    for (const auto& place : places) {
      DrawText(place[0], place[1], kInk, std::string("\x00\xFF AB", 5), font);
      DrawTextProp(place[0], place[1], kInk, std::string("\x00\xFF AB", 5), font);
    }
    for (int offset : Written()) ASSERT_EQ(Byte(offset), kInk) << "offset " << offset;
  }
}

TEST_F(RobustFontTest, ADirectoryWhereAFontIsExpectedGivesNoFontAndStays) {
  fs::create_directory(dir_ / "DIR.GL1");
  fs::create_directory(dir_ / "FONT.FNT");
  std::string name = "DIR";
  EXPECT_EQ(LoadFont(name), "");
  EXPECT_EQ(name, "DIR.GL1");
  EXPECT_EQ(LoadFont(std::string("font.fnt")), "");
  EXPECT_TRUE(fs::is_directory(dir_ / "DIR.GL1"));
  EXPECT_TRUE(fs::is_directory(dir_ / "FONT.FNT"));
  EXPECT_TRUE(machine::DirList("*.*").empty());  // directory searches list normal files only
}

// A FIFO is never opened (it would wait for a writer), nor the device a link names.
TEST_F(RobustFontTest, AFifoOrADeviceWhereAFontIsExpectedGivesNoFontAndStays) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO.GL1").c_str(), 0600), 0);
  // A link to a device of the test's own folder (to the FIFO where it may make none).
  const bool zeroDevice = testnodes::MakeZeroDevice(dir_ / "zero").has_value();
  fs::create_symlink(zeroDevice ? "zero" : "FIFO.GL1", dir_ / "ZERO.FNT");
  EXPECT_EQ(LoadFont(std::string("FIFO")), "");
  EXPECT_EQ(LoadFont(std::string("zero.fnt")), "");
  EXPECT_TRUE(fs::is_fifo(dir_ / "FIFO.GL1"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "ZERO.FNT"));
  EXPECT_TRUE(machine::DirList("*.*").empty());
}

TEST_F(RobustFontTest, NamesWithBlanksAndNonAsciiLettersLoadTheirOwnFile) {
  const std::string font = badfonts::Header(8, 8, 1) + badfonts::Rows(2048);
  WriteBytes(dir_ / "MEIN FONT.GL1", font);
  WriteBytes(dir_ / "Schrift-\xC3\xA4.GL1", font + "x");  // UTF-8 on the host
  WriteBytes(dir_ / "\xE5\xAD\x97.GL1", font + "y");      // no CP437 form: listed as ?.GL1
  WriteBytes(dir_ / "\xE6\x96\x87.GL1", font + "z");
  EXPECT_EQ(LoadFont(std::string("mein font.gl1")), font);
  EXPECT_EQ(LoadFont(machine::Cp437("SCHRIFT-Ä.GL1")), font + "x");  // ä and Ä are one letter to DOS
  // Two host names that DOS can only write as ?.GL1: neither is opened for the other.
  EXPECT_EQ(LoadFont(std::string("?.GL1")), "");
  EXPECT_EQ(machine::DirList("*.GL1").size(), 4u);
}

}  // namespace
