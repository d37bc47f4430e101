// glyphra-convert, run as a user runs it, on the damaged font files that the
// kit's programs are tried with, on a directory in place of the source, on
// names with blanks and umlauts, and on a disk that fills up during the write:
// it converts or refuses with one line and exit status 1, and a refused or
// failed conversion leaves the target as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/convert/test_files.h"
#include "tests/support/bad_fonts.h"
#include "tests/support/special_nodes.h"

namespace {

using namespace convert_test;

class RobustConvertTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  Result Convert(const std::string& args, const std::string& before = "") {
    return RunCommand("cd " + Quote(dir_) + " && " + before + Quote(kConverter) + " " + args);
  }
  fs::path dir_;
};

TEST_F(RobustConvertTest, DamagedKitFontsConvertOrAreRefusedWithOneLine) {
  // Which of bad.fnt, bad.gl1 and bad.gl2 convert: only files whose length
  // fits their header (a GL2 file may have any space width).
  const struct {
    const char* label;
    bool converts[3];
  } expected[] = {
      // clang-format off
      {"empty", {false, false, false}},     {"1 byte", {false, false, false}},    {"770 bytes", {false, false, false}},
      {"771 bytes", {false, true, true}},   {"8174 bytes", {false, false, false}}, {"100 000 bytes", {false, false, false}},
      {"height 0", {false, false, false}},  {"height 255", {false, false, false}}, {"width 0", {false, false, true}},
      // clang-format on
      {"width 200", {false, false, true}},
  };
  ASSERT_EQ(std::size(expected), badfonts::Files().size());
  const char* const sources[] = {"bad.fnt", "bad.gl1", "bad.gl2"};
  const std::string old = ReadFile(kKitFonts / "standard.gl1");
  for (size_t i = 0; i < std::size(expected); ++i) {
    const badfonts::BadFont& bad = badfonts::Files()[i];
    ASSERT_STREQ(bad.label, expected[i].label);
    for (int type = 0; type < 3; ++type) {
      const char* source = sources[type];
      for (const char* target : {"out.psf", "out.gl2"}) {
        SCOPED_TRACE(std::string(bad.label) + ", " + source + " -> " + target);
        WriteFile(dir_ / source, bad.bytes);
        WriteFile(dir_ / target, old);
        const Result result = Convert(std::string(source) + " " + target);
        ASSERT_EQ(result.exitCode, expected[i].converts[type] ? 0 : 1) << result.output;
        if (result.exitCode == 1) {
          EXPECT_EQ(result.output.rfind("glyphra-convert: ", 0), 0u) << result.output;
          EXPECT_EQ(ReadFile(dir_ / target), old);
        } else {
          EXPECT_NE(ReadFile(dir_ / target), old);
        }
        EXPECT_EQ(ReadFile(dir_ / source), bad.bytes);
      }
    }
  }
}

TEST_F(RobustConvertTest, ADirectoryAsTheSourceAndOddNames) {
  fs::create_directory(dir_ / "dir.gl1");
  Result result = Convert("dir.gl1 out.psf");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(result.output.rfind("glyphra-convert: ", 0), 0u) << result.output;
  EXPECT_FALSE(fs::exists(dir_ / "out.psf"));

  fs::copy_file(kKitFonts / "standard.gl1", dir_ / "mein font.gl1");
  result = Convert("'mein font.gl1' 'Schrift-\xC3\xA4.psf'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  result = Convert(
      "'Schrift-\xC3\xA4.psf' 'zur\xC3\xBC"
      "ck.gl1'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadFile(dir_ / "zur\xC3\xBC"
                            "ck.gl1"),
            ReadFile(kKitFonts / "standard.gl1"));
}

// Sources that are no regular file are refused at once with one line (a FIFO
// without a writer would otherwise hold the converter for ever: `timeout`
// turns that into exit status 124). Targets of that kind are refused too and
// stay what they are.
TEST_F(RobustConvertTest, SourcesAndTargetsThatAreNoFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.gl1").c_str(), 0600), 0);
  fs::create_symlink("fifo.gl1", dir_ / "link.gl1");
  fs::copy_file(kKitFonts / "standard.gl1", dir_ / "standard.gl1");
  const bool device = testnodes::MakeNullDevice(dir_ / "null").has_value();
  fs::create_symlink(device ? "null" : "fifo.gl1", dir_ / "null.psf");
  // A link to a device of the test's own folder (to the FIFO where it may make none).
  const bool zeroDevice = testnodes::MakeZeroDevice(dir_ / "zero").has_value();
  fs::create_symlink(zeroDevice ? "zero" : "fifo.gl1", dir_ / "zero.fnt");
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"fifo.gl1 out.psf", "Die Quelle »fifo.gl1« ist keine gewöhnliche Datei"},
      {"link.gl1 out.psf", "Die Quelle »link.gl1« ist keine gewöhnliche Datei"},
      {"zero.fnt out.psf", "Die Quelle »zero.fnt« ist keine gewöhnliche Datei"},
      {"standard.gl1 null.psf", "Das Ziel »null.psf« lässt sich nicht schreiben: ist keine gewöhnliche Datei"},
      {"standard.gl1 fifo.gl1", "Das Ziel »fifo.gl1« lässt sich nicht schreiben: ist keine gewöhnliche Datei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result result = Convert(c.args, "timeout 300 ");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(result.output.rfind("glyphra-convert: " + std::string(c.says), 0), 0u) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.gl1"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "null.psf"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.psf"));
}

// The system's errors in German words of the kit's own, never the C library's English.
TEST_F(RobustConvertTest, SystemErrorsAreToldInGerman) {
  fs::copy_file(kKitFonts / "standard.gl1", dir_ / "standard.gl1");
  const std::string tooLong(300, 'n');
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"standard.gl1 " + tooLong + ".psf", "der Name ist zu lang"},
      {tooLong + ".gl1 out.psf", "der Name ist zu lang"},
      {"missing.gl1 out.psf", "nicht gefunden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const Result result = Convert(c.args);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("too long"), std::string::npos) << result.output;
  }
}

TEST_F(RobustConvertTest, ADiskThatFillsUpKeepsTheOldTarget) {
  fs::copy_file(kKitFonts / "KRAX16.FNT", dir_ / "KRAX16.FNT");
  const std::string old(3000, 'o');
  WriteFile(dir_ / "old.bdf", old);
  // The shell's file size limit (in KiB) for the converter only; SIGXFSZ
  // ignored, so a write past it fails as on a full disk.
  const Result result = Convert("KRAX16.FNT old.bdf", "trap '' XFSZ; ulimit -f 8; ");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(result.output.rfind("glyphra-convert: ", 0), 0u) << result.output;
  EXPECT_EQ(ReadFile(dir_ / "old.bdf"), old);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"KRAX16.FNT", "old.bdf"}));
}

// A PNG sheet whose text chunk claims 2 GB: refused as a file that ends too
// soon, without allocating what the chunk claims (the sanitizer build would
// show such an allocation in the converter's peak memory).
TEST_F(RobustConvertTest, APngChunkLongerThanTheFileIsRefusedWithoutItsMemory) {
  ASSERT_EQ(Convert(Quote(kKitFonts / "standard.gl1") + " sheet.png").exitCode, 0);
  std::string png = ReadFile(dir_ / "sheet.png");
  const size_t text = png.find("tEXt");
  ASSERT_NE(text, std::string::npos);
  png.replace(text - 4, 4, std::string("\x7F\xFF\xFF\x00", 4));
  WriteFile(dir_ / "claims.png", png);
  const Result result = Convert("claims.png out.gl1");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("die Datei endet zu früh"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(dir_ / "out.gl1"));
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss, 1L << 20) << "KiB";  // far below the 2 GB claimed
}

// A PNG sheet damaged inside: told in German which part is damaged, never
// in libpng's English ("IHDR: CRC error", "IDAT: invalid code lengths set").
TEST_F(RobustConvertTest, ADamagedPngSheetIsToldInGerman) {
  ASSERT_EQ(Convert(Quote(kKitFonts / "standard.gl1") + " sheet.png").exitCode, 0);
  const std::string png = ReadFile(dir_ / "sheet.png");
  const struct {
    const char* chunk;
    size_t offset;                          // from the start of the chunk's data
  } cases[] = {{"IHDR", 13}, {"IDAT", 2}};  // IHDR's CRC; IDAT's first compressed block
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    std::string damaged = png;
    const size_t at = damaged.find(c.chunk);
    ASSERT_NE(at, std::string::npos);
    damaged[at + 4 + c.offset] = char(damaged[at + 4 + c.offset] ^ 0xFF);
    WriteFile(dir_ / "damaged.png", damaged);
    const Result result = Convert("damaged.png out.gl1");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(result.output, "glyphra-convert: Das PNG-Bild »damaged.png« lässt sich nicht lesen: der Abschnitt " +
                                 std::string(c.chunk) + " ist beschädigt.\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.gl1"));
  }
}

}  // namespace
