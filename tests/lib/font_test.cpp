/*
 * Loads fonts with LoadFont from files in a temporary directory and reads single bytes of a record
 * with FontByte. The fixture makes that directory the emulated PC's current one before each test
 * body, because the DOS names are resolved from there. The loading tests write a file, ask for it
 * by name and compare the returned record, the completed name and what is left on disk.
 */
#include "lib/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/pc.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

class LoadFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    machine::PcConfig config;
    config.currentDirectory = dir_;
    machine::ResetPc(config);
  }
  // Bytes 0, 1, 2, ... modulo 251, so a cut or a shifted read shows.
  static std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    // 251 does not divide 256, so neighbouring blocks of 256 bytes differ. The first bytes 0, 1, 2
    // double as the header expected when the file itself is the record.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
  }
  fs::path dir_;
};

TEST_F(LoadFontTest, NamesWithoutADotGetGl1) {
  fs::create_directory(dir_ / "FONTS");
  WriteBytes(dir_ / "TEST.GL1", Pattern(771));
  WriteBytes(dir_ / "A.B", Pattern(1000));
  WriteBytes(dir_ / "FONTS" / "NAME.GL1", Pattern(800));
  struct Case {
    std::string name, completed;
    size_t length;
  };
  const Case cases[] = {
      {"TEST", "TEST.GL1", 771},
      {"test", "test.GL1", 771},  // names resolve case-insensitively
      {"A.B", "A.B", 1000},
      {"FONTS\\NAME", "FONTS\\NAME.GL1", 800},
      {"..\\MISSING", "..\\MISSING", 0},  // a dot anywhere counts
      {"NOFONT", "NOFONT.GL1", 0},
  };
  for (const Case& c : cases) {
    // LoadFont writes the completed name back through its argument, so a variable is needed here;
    // tests that do not check the name pass a temporary.
    std::string name = c.name;
    EXPECT_EQ(LoadFont(name).size(), c.length) << c.name;
    EXPECT_EQ(name, c.completed);
  }
  EXPECT_FALSE(fs::exists(dir_ / "NOFONT.GL1"));
}

TEST_F(LoadFontTest, FileSizesAndHeaders) {
  struct Case {
    size_t fileLength;
    std::string header;
    size_t recordLength;
  };
  const Case cases[] = {
      {256, std::string("\x01\x08\x01", 3), 259},  // FNT of height 1 (too short to draw)
      {2048, std::string("\x08\x08\x01", 3), 2051},
      {4096, std::string("\x10\x08\x01", 3), 4099},
      {7936, std::string("\x1f\x08\x01", 3), 7939},  // FNT of height 31
      {4099, std::string("\x00\x01\x02", 3), 4099},  // GL1/GL2: the file is the record
      {770, std::string("\x00\x01\x02", 3), 770},
      {8174, std::string("\x00\x01\x02", 3), 8174},
      {9000, std::string("\x00\x01\x02", 3), 8174},  // cut to 8174 bytes
      {8192, std::string("\x00\x01\x02", 3), 8174},  // an FNT of 32 rows is cut and taken as a record
  };
  for (const Case& c : cases) {
    const std::string file = Pattern(c.fileLength);
    WriteBytes(dir_ / "F.FNT", file);
    const std::string record = LoadFont(std::string("F.FNT"));
    ASSERT_EQ(record.size(), c.recordLength) << c.fileLength;
    // A raw table gains 3 bytes: 2048 becomes 2051. 8192 is a multiple of 256 too but exceeds
    // 8174, so it belongs to the other branch and keeps only its first 8174 bytes.
    if (c.fileLength % 256 == 0 && c.fileLength <= 8174) {
      EXPECT_EQ(record.substr(0, 3), c.header) << c.fileLength;
      EXPECT_EQ(record.substr(3), file);
    } else {
      EXPECT_EQ(record, file.substr(0, c.recordLength)) << c.fileLength;
    }
  }
}

TEST_F(LoadFontTest, Gl2RecordLoadsUnchanged) {
  std::string gl2(4099, '\x55');
  gl2[0] = 16;
  gl2[1] = 3;
  gl2[2] = 1;
  WriteBytes(dir_ / "old.gl2", gl2);
  EXPECT_EQ(LoadFont(std::string("OLD.GL2")), gl2);
}

TEST_F(LoadFontTest, EmptyFileStaysAndMissingOneIsNotCreated) {
  // An empty file may be a font that another program is still writing.
  WriteBytes(dir_ / "EMPTY.GL1", "");
  std::string name = "EMPTY";
  EXPECT_EQ(LoadFont(name), "");
  EXPECT_TRUE(fs::exists(dir_ / "EMPTY.GL1"));

  EXPECT_EQ(LoadFont(std::string("GONE.FNT")), "");
  EXPECT_EQ(LoadFont(std::string("NODIR\\GONE.FNT")), "");
  fs::create_directory(dir_ / "SUB.GL1");  // a directory is no font file
  EXPECT_EQ(LoadFont(std::string("SUB")), "");
  EXPECT_TRUE(fs::is_directory(dir_ / "SUB.GL1"));
  // Only EMPTY.GL1 and SUB.GL1 may remain, which shows that no load created a file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST(FontByteTest, ReadsHeaderAndGlyphBytes) {
  std::string record(3 + 256 * 16, '\0');
  // The height of 20 need not match the 16-row layout, since the test computes the glyph position
  // itself.
  record[0] = 20;
  record[1] = 5;
  record[2] = 0;
  record[1043] = static_cast<char>(0xFF);  // glyph 65 of a 16-row font starts at position 1044
  // Positions count from 1, so position p reads record[p - 1] as an unsigned value. Position 0 and
  // size + 1 are the nearest ones outside and give -1.
  EXPECT_EQ(FontByte(record, 1), 20);
  EXPECT_EQ(FontByte(record, 2), 5);
  EXPECT_EQ(FontByte(record, 3), 0);
  EXPECT_EQ(FontByte(record, 4 + 65 * 16), 255);
  EXPECT_EQ(FontByte(record, static_cast<int>(record.size()) + 1), -1);
  EXPECT_EQ(FontByte(record, 0), -1);
  EXPECT_EQ(FontByte("", 1), -1);
}

}  // namespace
