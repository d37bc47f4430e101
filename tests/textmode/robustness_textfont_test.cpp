// textfont with damaged font files, a directory in place of the font and odd
// names on its command line: a whole character set is loaded, anything else
// is refused with one line and leaves the ROM set in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/bad_fonts.h"
#include "tests/support/headless_run.h"
#include "textmode/textfont.h"

namespace {

namespace fs = std::filesystem;

std::string Rom8x16() { return std::string(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096); }

// The first row of the text dump (UTF-8).
std::string FirstRow(const fs::path& file) {
  const std::string text = ReadBytes(file);
  return text.substr(0, text.find('\n'));
}

HeadlessRun RunTextfontOn(const fs::path& dir, const std::string& commandLine) {
  HeadlessOptions options;
  options.commandLine = commandLine;
  return RunHeadless(RunTextfont, "charset charset.bin\ntext screen.txt\n", dir, options);
}

TEST(RobustTextfont, DamagedFilesAreLoadedOnlyAsAWholeCharacterSet) {
  struct Expected {
    const char* label;
    int rows;  // of the character set loaded; 0: refused
  };
  // The header of a file whose length is no multiple of 256 is skipped, never read.
  const Expected expected[] = {
      // clang-format off
      {"empty", 0},       {"1 byte", 0},      {"770 bytes", 0}, {"771 bytes", 3}, {"8174 bytes", 0},
      {"100 000 bytes", 0}, {"height 0", 16}, {"height 255", 16}, {"width 0", 8}, {"width 200", 8},
      // clang-format on
  };
  ASSERT_EQ(std::size(expected), badfonts::Files().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const badfonts::BadFont& bad = badfonts::Files()[i];
    ASSERT_STREQ(bad.label, expected[i].label);
    SCOPED_TRACE(bad.label);
    const fs::path dir = MakeTempDir("robust_textfont");
    WriteBytes(dir / "BAD.FNT", bad.bytes);
    const HeadlessRun run = RunTextfontOn(dir, "bad.fnt");
    if (expected[i].rows == 0) {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(ReadBytes(dir / "charset.bin"), Rom8x16());
      EXPECT_EQ(FirstRow(dir / "screen.txt").rfind("Fehler: bad.fnt ist kein ganzer Zeichensatz (", 0), 0u);
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.stderrText;
      EXPECT_EQ(ReadBytes(dir / "charset.bin"), bad.bytes.substr(bad.bytes.size() % 256 == 0 ? 0 : 3));
      EXPECT_EQ(ReadBytes(dir / "charset.bin").size(), 256u * static_cast<size_t>(expected[i].rows));
    }
    EXPECT_EQ(ReadBytes(dir / "BAD.FNT"), bad.bytes);  // the file is only read
  }
}

TEST(RobustTextfont, ADirectoryNamedLikeTheFontIsToldAsSuch) {
  const fs::path dir = MakeTempDir("robust_textfont_dir");
  fs::create_directory(dir / "KRAX16.FNT");
  const HeadlessRun run = RunTextfontOn(dir, "KRAX16");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadBytes(dir / "charset.bin"), Rom8x16());
  EXPECT_EQ(FirstRow(dir / "screen.txt").rfind("Fehler: KRAX16.FNT ist ein Verzeichnis, keine Schriftdatei;", 0), 0u);
  EXPECT_TRUE(fs::is_directory(dir / "KRAX16.FNT"));
}

TEST(RobustTextfont, NamesWithBlanksAndUmlautsOnTheCommandLine) {
  const std::string font = badfonts::Rows(256 * 14);
  for (const char* name : {"MEIN FONT.FNT", "Schrift-\xC3\xA4.fnt"}) {  // UTF-8, as typed on the host
    SCOPED_TRACE(name);
    const fs::path dir = MakeTempDir("robust_textfont_name");
    WriteBytes(dir / name, font);
    const HeadlessRun run = RunTextfontOn(dir, name);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(ReadBytes(dir / "charset.bin"), font);
  }
}

}  // namespace
