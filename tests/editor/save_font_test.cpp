// SaveFontFromScreen: the bytes written for each kind of target name, read
// back from glyph cells painted straight into the frame buffer.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/editor/editor_test_util.h"

namespace {

using edtest::CellX;
using edtest::CellY;

class SaveFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("save_font");
    machine::AttachHost(nullptr);
    machine::PcConfig config;
    config.currentDirectory = dir;
    machine::ResetPc(config);
    ed::SetScreen(13);
    // Every cell blank, as the editing screen starts a new font.
    for (int code = 0; code < 256; ++code) Paint(code, 0, 0, 8, 20, 237);
  }

  static void Paint(int code, int column, int row, int columns, int rows, int colour) {
    for (int r = row; r < row + rows; ++r) {
      for (int c = column; c < column + columns; ++c) {
        machine::SegmentA000()[320 * (CellY(code) + r) + CellX(code) + c] = static_cast<uint8_t>(colour);
      }
    }
  }

  std::string Saved(const std::string& name) const { return edtest::ReadDosFile(dir, name); }

  std::filesystem::path dir;
};

TEST_F(SaveFontTest, NameDecidesHeaderAndBitOrder) {
  Paint(65, 0, 0, 1, 1, 15);  // leftmost pixel of the top row of A
  struct Case {
    const char* name;
    bool header;
    int leftmostBit;
  };
  const Case cases[] = {
      {"X.FNT", false, 128},
      {"X.GL1", true, 128},
      {"x.fnt", true, 128},  // the ".FNT" test is case-sensitive
      {"X.GL2", true, 1},
      {"y.gl2", true, 1},
      {"NOEXT", true, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ed::SaveFontFromScreen(c.name, 8, 16, 8, 1));
    const std::string file = Saved(c.name);
    const size_t headerSize = c.header ? 3 : 0;
    ASSERT_EQ(file.size(), headerSize + 4096);
    if (c.header) {
      EXPECT_EQ(file.substr(0, 3), std::string("\x10\x08\x01", 3));
    }
    EXPECT_EQ(static_cast<unsigned char>(file[headerSize + 65 * 16]), c.leftmostBit);
    // Nothing else is set.
    int setBytes = 0;
    for (size_t i = headerSize; i < file.size(); ++i) setBytes += file[i] != 0;
    EXPECT_EQ(setBytes, 1);
    for (int code = 0; code < 256; ++code) Paint(code, 0, 0, 8, 20, 237);
    Paint(65, 0, 0, 1, 1, 15);
  }
}

TEST_F(SaveFontTest, ReadsOnlyTheCellWidthAndOnlyColour15) {
  Paint(1, 0, 2, 8, 1, 15);  // a whole row of 8 set pixels in a 5-wide font
  Paint(1, 0, 3, 8, 1, 14);  // yellow is not "set"
  Paint(255, 4, 0, 1, 1, 15);
  ASSERT_TRUE(ed::SaveFontFromScreen("W.GL1", 5, 8, 5, 0));
  const std::string file = Saved("W.GL1");
  ASSERT_EQ(file.size(), 3u + 256 * 8);
  EXPECT_EQ(static_cast<unsigned char>(file[3 + 1 * 8 + 2]), 0xF8);  // bits 7..3 only
  EXPECT_EQ(file[3 + 1 * 8 + 3], 0);
  // Glyph 255 is read from the cell at (93, 150).
  EXPECT_EQ(CellX(255), 93);
  EXPECT_EQ(CellY(255), 150);
  EXPECT_EQ(static_cast<unsigned char>(file[3 + 255 * 8]), 0x08);
}

TEST_F(SaveFontTest, MarksEverySavedCellYellowEightPixelsWide) {
  ASSERT_TRUE(ed::SaveFontFromScreen("M.GL1", 5, 8, 5, 0));
  for (int code : {0, 100, 255}) {
    EXPECT_EQ(machine::SegmentA000()[320 * CellY(code) + CellX(code) + 7], 14);
    EXPECT_EQ(machine::SegmentA000()[320 * (CellY(code) + 7) + CellX(code)], 14);
    EXPECT_EQ(machine::SegmentA000()[320 * (CellY(code) + 8) + CellX(code)], 237);  // below the height
    EXPECT_EQ(machine::SegmentA000()[320 * CellY(code) + CellX(code) + 8], 0);      // the gap between cells
  }
}

TEST_F(SaveFontTest, ShorterFontOverALongerFileLeavesNoOldBytes) {
  WriteBytes(dir / "OLD.GL1", edtest::Record(16, 8, 1));
  ASSERT_TRUE(ed::SaveFontFromScreen("OLD.GL1", 8, 14, 8, 1));
  EXPECT_EQ(Saved("OLD.GL1").size(), 3587u);
}

TEST_F(SaveFontTest, UnwritableTargetReportsFailureAndKeepsNothingHalfWritten) {
  std::filesystem::create_directory(dir / "SUB");
  EXPECT_FALSE(ed::SaveFontFromScreen("SUB", 8, 16, 8, 1));           // a directory
  EXPECT_FALSE(ed::SaveFontFromScreen("NODIR\\A.GL1", 8, 16, 8, 1));  // a missing directory
  EXPECT_TRUE(std::filesystem::is_directory(dir / "SUB"));
  EXPECT_TRUE(edtest::FindFile(dir, "NODIR").empty());
}

// A save over a font keeps the font's extended attributes and its ACL
// (user:nobody:r--, as the kernel stores it), and its mode bits exactly.
TEST_F(SaveFontTest, ASaveKeepsExtendedAttributesAndTheAcl) {
  const std::filesystem::path file = dir / "KEPT.GL1";
  WriteBytes(file, edtest::Record(16, 8, 1));
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  auto entry = [](int tag, int perm, uint32_t id) {
    return std::string{char(tag), '\0', char(perm), '\0', char(id), char(id >> 8), char(id >> 16), char(id >> 24)};
  };
  const std::string acl = std::string("\2\0\0\0", 4) + entry(0x01, 6, ~0u) + entry(0x02, 4, 65534) +
                          entry(0x04, 4, ~0u) + entry(0x10, 4, ~0u) + entry(0x20, 0, ~0u);
  if (::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0 ||
      ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or ACLs";
  }
  Paint(65, 0, 0, 1, 1, 15);
  ASSERT_TRUE(ed::SaveFontFromScreen("KEPT.GL1", 8, 16, 8, 1));
  EXPECT_EQ(static_cast<unsigned char>(Saved("KEPT.GL1")[3 + 65 * 16]), 128);
  auto attribute = [&](const char* name) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("(none)") : value.substr(0, size_t(n));
  };
  EXPECT_EQ(attribute("user.note"), "kept");
  EXPECT_EQ(attribute("system.posix_acl_access"), acl);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
