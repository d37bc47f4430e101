// The program glyphra-convert as a user runs it: messages and exit status.
#include <gtest/gtest.h>

#include "tests/convert/test_files.h"

namespace {

using namespace convert_test;

// Four bytes, lowest first, as the PSF2 header stores its numbers: Le32(256) gives 00 01 00 00.
// The braces build the string byte by byte, so zero bytes are kept.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// Each test works in a directory named after it, which starts out with one kit font. Convert runs
// the program there and Names lists what is left afterwards, so a test can check that a failed run
// added nothing.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::copy_file(kKitFonts / "KRAX16.FNT", dir_ / "KRAX16.FNT");
  }
  // The arguments reach the shell unquoted, so a test can put redirections and pipes in them. The
  // cd comes first, which makes the relative names in the arguments start at the test's directory.
  // With a pipe, the exit status is that of the last command.
  Result Convert(const std::string& args) { return RunCommand("cd " + Quote(dir_) + " && " + Quote(kConverter) + " " + args); }
  // Everything in the directory but the fonts a test put there (no temporary files left behind).
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // A directory iterator has no fixed order; only sorted names can be compared with a literal
    // list. Capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

// Output that cannot be written (a full disk) fails the run.
TEST_F(CommandTest, OutputThatCannotBeWrittenExitsWith1) {
  // Writing to /dev/full fails with "no space left". The same option into /dev/null must exit with
  // 0, which shows that the 1 comes from the failed write and not from the option.
  for (const char* args : {"--help", "--version"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Convert(std::string(args) + " >/dev/full").exitCode, 1);
    EXPECT_EQ(Convert(std::string(args) + " >/dev/null").exitCode, 0);
  }
}

TEST_F(CommandTest, UsageErrorsExitWith2) {
  struct Case {
    std::string args;
    int exitCode;
    std::string output;
  };
  // Status 2 stands for a command line that makes no sense, 1 for a sensible one whose work fails,
  // such as a missing source. --strikes shows the border: 0 is outside 1 to 255 and gives 2, while
  // 16 is allowed as a number but makes 16 rows times 16 = 256 pixels, one more than the limit,
  // and gives 1.
  const Case cases[] = {
      {"--help", 0, "Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL"},
      {"-h", 0, "Exit-Status: 0 bei Erfolg"},
      {"--version", 0, "glyphra-convert "},
      {"", 2, "Quelle und Ziel fehlen."},
      {"KRAX16.FNT", 2, "Das Ziel fehlt."},
      {"a.fnt b.fnt c.fnt", 2, "Zu viele Dateinamen"},
      {"--bogus KRAX16.FNT b.fnt", 2, "Unbekannte Option --bogus."},
      {"--spacing=300 KRAX16.FNT b.gl1", 2, "eine Zahl von 0 bis 255, nicht »300«"},
      {"--space-width x KRAX16.FNT b.gl1", 2, "nicht »x«"},
      {"KRAX16.FNT b.gl1 --spacing", 2, "Die Option --spacing braucht eine Zahl."},
      {"--crop=1 KRAX16.FNT b.gl1", 2, "nimmt keinen Wert"},
      {"KRAX16.FNT b.txt", 2, "Der Typ von »b.txt« ist an der Endung nicht zu erkennen"},
      {"KRAX16.FNT b.fnt.gz", 2, "b.fnt.gz"},
      {"missing.fnt b.gl1", 1, "Die Quelle »missing.fnt« lässt sich nicht lesen: nicht gefunden."},
      // Options the target or the source would ignore.
      {"--psf1 KRAX16.FNT b.bdf", 2, "--psf1 gilt nur für ein PSF-Ziel."},
      {"--cp437 KRAX16.FNT b.psf", 2, "--cp437 gilt nur für ein BDF-Ziel."},
      {"--spacing 2 KRAX16.FNT b.psf", 2, "FNT-, PSF- und Unifont-Dateien halten weder --spacing noch --space-width."},
      {"--size 16 KRAX16.FNT b.gl1", 2, "--size gilt nur für eine Umrissschrift"},
      {"--size 0 a.ttf b.gl1", 2, "eine Pixelgröße von 1 bis 255, nicht »0«"},
      {"--to txt KRAX16.FNT -", 2, "braucht einen Typ wie fnt"},
      {"KRAX16.FNT -", 2, "Für - als Ziel sagt --to den Typ"},
      {"KRAX16.FNT b.pcf", 2, "In diesen Typ schreibt glyphra-convert nicht: »b.pcf«."},
      {"--strikes=2 KRAX16.FNT b.bdf", 2, "--strikes gilt nur für ein OpenType-Ziel"},
      {"--strikes=0 KRAX16.FNT b.ttf", 2, "braucht Vielfache wie 2,3 (1 bis 255), nicht »0«"},
      {"--strikes 2,,3 KRAX16.FNT b.ttf", 2, "nicht »2,,3«"},
      {"--strikes=16 KRAX16.FNT b.ttf", 1, "Eine Bitmap-Stufe von 16 x 16 Pixeln ist zu groß (höchstens 255 Pixel)."},
      {"--codepage 1252 KRAX16.FNT b.psf", 2, "eine dieser Codepages: 437, 850, 852"},
      {"--face 1 KRAX16.FNT b.psf", 2, "--face gilt nur für eine Sammlung"},
      {"a.h b.fnt", 2, "Diesen Typ liest glyphra-convert nicht, es schreibt ihn nur: »a.h«."},
      {"--info", 2, "Zu --info fehlt die Schrift."},
      {"--info KRAX16.FNT b.psf", 2, "--info nimmt nur eine Schrift."},
      {"--info --crop KRAX16.FNT", 2, "Zu --info passen nur"},
      {"--to bmfont KRAX16.FNT -", 1, "zwei Dateien"},
  };
  for (const Case& c : cases) {
    const Result result = Convert(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args << "\n"
                                           << result.output;
    // The expected text is just a part of the output, so the wording around it may change without
    // touching the table.
    EXPECT_NE(result.output.find(c.output), std::string::npos) << c.args << "\n"
                                                               << result.output;
  }
  // Checked once after all the cases: a refused run that had created its target or a temporary
  // file would show up here.
  EXPECT_EQ(Names(), std::vector<std::string>{"KRAX16.FNT"});
}

// --info tells at a glance what a font holds.
TEST_F(CommandTest, InfoDescribesAFont) {
  const Result kit = Convert("--info KRAX16.FNT");
  EXPECT_EQ(kit.exitCode, 0) << kit.output;
  // The line ends belong to the expected text, so a value with something added after it does not
  // pass.
  for (const char* line : {"Typ:        FNT (Schrift des Kits, ohne Kopf)\n", "Glyphen:    256\n", "Zelle:      8 x 16 Pixel, feste Breite\n",
                           "Zeichen:    nach Position; 256 der 256 Zeichen der Codepage 437\n"}) {
    EXPECT_NE(kit.output.find(line), std::string::npos) << kit.output;
  }
  // The BDF file made here carries code points, which the kit file lacks. That is why the next
  // --info has to report characters by Unicode and no longer by position.
  ASSERT_EQ(Convert("KRAX16.FNT krax.bdf").exitCode, 0);
  const Result bdf = Convert("--info --codepage 866 krax.bdf");
  EXPECT_NE(bdf.output.find("Zeichen:    nach Unicode; "), std::string::npos) << bdf.output;
  EXPECT_NE(bdf.output.find("Schrift:    krax Medium R\n"), std::string::npos) << bdf.output;
  EXPECT_NE(bdf.output.find(" der 256 Zeichen der Codepage 866\n"), std::string::npos) << bdf.output;
  EXPECT_EQ(bdf.output.find("256 der 256"), std::string::npos) << bdf.output;  // Cyrillic is not in 437
}

// "-" is standard input and output: the type of a signed file is found from
// its content, a kit file's (which has none) and the output's from --from, --to.
TEST_F(CommandTest, StandardInputAndOutput) {
  const Result psf = Convert("--to psf KRAX16.FNT - > out.psf");
  ASSERT_EQ(psf.exitCode, 0) << psf.output;
  // No --from is given: the PSF signature at the start of the input has to be enough. The way back
  // must then give the original file byte for byte.
  const Result back = Convert("- back.fnt < out.psf");
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_TRUE(ReadFile(dir_ / "back.fnt") == ReadFile(dir_ / "KRAX16.FNT"));
  const Result piped = Convert("--to bdf.gz KRAX16.FNT - | " + Quote(kConverter) + " --to gl1 - - > piped.gl1");
  ASSERT_EQ(piped.exitCode, 0) << piped.output;
  // A GL1 file is three header bytes followed by the same glyph rows as the headerless FNT, so the
  // rest must equal the source.
  EXPECT_EQ(ReadFile(dir_ / "piped.gl1").substr(3), ReadFile(dir_ / "KRAX16.FNT"));
  // A packed type packs the output, so that gzip and the console's tools read it.
  const Result packed = Convert("--to psf.gz KRAX16.FNT - | gzip -dc > unpacked.psf");
  ASSERT_EQ(packed.exitCode, 0) << packed.output;
  // Compares with the unpacked PSF made at the start of this test, so that first conversion has to
  // stay ahead of this one.
  EXPECT_TRUE(ReadFile(dir_ / "unpacked.psf") == ReadFile(dir_ / "out.psf"));
  const Result unknown = Convert("- b.gl1 < KRAX16.FNT");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.output.find("--from sagt ihn"), std::string::npos) << unknown.output;
  const Result given = Convert("--from fnt - b.gl1 < KRAX16.FNT");
  EXPECT_EQ(given.exitCode, 0) << given.output;
}

// A Windows bitmap font named .fnt is not the kit's FNT: one line says what it is.
TEST_F(CommandTest, AWindowsFntIsNamed) {
  std::string windows(600, '\0');
  windows[0] = 0x00;
  windows[1] = 0x03;  // version 3.0
  // The file's size, low byte first: 600 is 0x258, stored as 58 02. It matches the real length, so
  // the header is consistent; the upper two bytes of the 32-bit field stay zero.
  windows[2] = char(600 & 0xff);
  windows[3] = char(600 >> 8);
  WriteFile(dir_ / "SYSTEM.FNT", windows);
  const Result result = Convert("SYSTEM.FNT b.gl1");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("ist eine Bitmap-Schrift von Windows (FNT), keine FNT-Datei des Kits"), std::string::npos)
      << result.output;
}

TEST_F(CommandTest, OptionsSetTheHeaderAndNamesMayLookLikeOptions) {
  ASSERT_EQ(Convert("--spacing 3 KRAX16.FNT out.gl1").exitCode, 0);
  // The header holds height, space width and spacing. The font is 16 rows high and 8 wide, so
  // --spacing 3 changes the third byte alone; below, --space-width=5 changes the second and leaves
  // the spacing at its default of 1.
  EXPECT_EQ(ReadFile(dir_ / "out.gl1").substr(0, 3), std::string("\x10\x08\x03", 3));
  ASSERT_EQ(Convert("--space-width=5 KRAX16.FNT OUT.GL2").exitCode, 0);
  EXPECT_EQ(ReadFile(dir_ / "OUT.GL2").substr(0, 3), std::string("\x10\x05\x01", 3));
  fs::copy_file(dir_ / "KRAX16.FNT", dir_ / "-x.fnt");
  // After -- a leading dash is part of a name, for the source as well as for the target.
  const Result dashed = Convert("-- -x.fnt -y.gl1");
  EXPECT_EQ(dashed.exitCode, 0) << dashed.output;
  EXPECT_TRUE(dashed.output.empty()) << dashed.output;
  EXPECT_EQ(ReadFile(dir_ / "-y.gl1").substr(3), ReadFile(dir_ / "KRAX16.FNT"));
}

TEST_F(CommandTest, LossyStepsNeedCropAndLeaveTheTargetAlone) {
  // A PSF2 font 10 pixels wide whose glyph 65 has ink in the last column.
  std::string psf = std::string("\x72\xb5\x4a\x86", 4) + Le32(0) + Le32(32) + Le32(0) + Le32(256) + Le32(4) + Le32(2) +
                    Le32(10);
  // Ten pixels need two bytes a row, and two rows make the 4 bytes a glyph given in the header.
  // The header's flags are 0, so there is no Unicode table and glyph 65 is A by its position.
  std::string glyphs(256 * 4, '\0');
  glyphs[65 * 4] = '\x80';      // column 0
  glyphs[65 * 4 + 3] = '\x40';  // row 1, column 9
  WriteFile(dir_ / "wide.psf", psf + glyphs);
  WriteFile(dir_ / "old.fnt", "keep me");

  const Result refused = Convert("wide.psf old.fnt");
  EXPECT_EQ(refused.exitCode, 1);
  // The ink in column 0 fits into eight columns, the ink in column 9 does not: hence one pixel in
  // one glyph. Empty columns that fall away are not counted.
  EXPECT_NE(refused.output.find("Verlustbehaftet: die Zellen sind 10 Pixel breit (höchstens 8); 1 Pixel fallen weg, in 1 Glyphe: »A« (65). "
                                "Mit --crop wird trotzdem umgewandelt."),
            std::string::npos)
      << refused.output;
  // The target existed before the run. A refusal has to come before anything is written to it.
  EXPECT_EQ(ReadFile(dir_ / "old.fnt"), "keep me");

  const Result cropped = Convert("--crop wide.psf old.fnt");
  EXPECT_EQ(cropped.exitCode, 0) << cropped.output;
  EXPECT_NE(cropped.output.find("Beschnitten: die Zellen sind 10 Pixel breit"), std::string::npos) << cropped.output;
  // 256 glyphs of 2 rows, one byte a row now that the cells are 8 wide, and no header.
  EXPECT_EQ(ReadFile(dir_ / "old.fnt").size(), 512u);
}

// The kit's loader reads 31 rows at most, the editor opens 20.
TEST_F(CommandTest, TallFontsForTheKitAreRefusedOrNoticed) {
  // Eight pixels take one byte a row, so the bytes of a glyph equal its height and the same number
  // goes into both header fields. Ink in the outermost rows keeps the font from being made to fit
  // by dropping empty rows.
  auto tallPsf = [](int height) {
    std::string glyphs(256 * size_t(height), '\0');
    glyphs[65 * height] = '\x80';
    glyphs[65 * height + height - 1] = '\x80';  // ink in the first and the last row
    return std::string("\x72\xb5\x4a\x86", 4) + Le32(0) + Le32(32) + Le32(0) + Le32(256) + Le32(height) +
           Le32(height) + Le32(8) + glyphs;
  };
  // 32 is one row over the kit's limit; 24 lies between the editor's 20 and the kit's 31, so it
  // converts with a notice.
  WriteFile(dir_ / "tall32.psf", tallPsf(32));
  WriteFile(dir_ / "tall24.psf", tallPsf(24));
  for (const char* target : {"t.fnt", "t.gl1", "t.gl2"}) {
    const Result refused = Convert(std::string("tall32.psf ") + target);
    EXPECT_EQ(refused.exitCode, 1) << target;
    EXPECT_NE(refused.output.find("32 Pixel hoch (höchstens 31, mehr liest das Kit nicht)"), std::string::npos)
        << refused.output;
    // This has to be asked before the 24-row font is converted, because that run creates a file of
    // the same name.
    EXPECT_FALSE(fs::exists(dir_ / target));
    const Result noticed = Convert(std::string("tall24.psf ") + target);
    EXPECT_EQ(noticed.exitCode, 0) << noticed.output;
    EXPECT_NE(noticed.output.find("Die Schrift hat 24 Zeilen; der Editor öffnet nur Schriften bis 20 Zeilen."),
              std::string::npos)
        << noticed.output;
  }
  // The limits belong to the kit's types: the same 32 rows go into a PSF file without a word.
  const Result console = Convert("tall32.psf t.psf");
  EXPECT_EQ(console.exitCode, 0) << console.output;
  EXPECT_TRUE(console.output.empty()) << console.output;
}

// A fixed-width font goes to X11 with its cell as the advance, so box
// characters join; the kit's spacing travels in a property.
TEST_F(CommandTest, FixedWidthBdfAdvancesByTheCell) {
  fs::copy_file(kKitFonts / "SMALL6.GL1", dir_ / "SMALL6.GL1");
  for (const char* font : {"KRAX16.FNT", "SMALL6.GL1"}) {
    ASSERT_EQ(Convert(std::string(font) + " out.bdf").exitCode, 0) << font;
    const std::string bdf = ReadFile(dir_ / "out.bdf");
    const std::string header = ReadFile(dir_ / font);
    // 256 glyphs of one byte a row make a multiple of 256, so a remainder of 3 gives away the
    // header of a GL1 file. KRAX16.FNT has 16 x 256 = 4096 bytes, remainder 0, and gets the
    // defaults, width 8 and spacing 1.
    const int width = header.size() % 256 == 3 ? header[1] : 8, spacing = header.size() % 256 == 3 ? header[2] : 1;
    size_t advances = 0;
    for (size_t at = bdf.find("DWIDTH "); at != std::string::npos; at = bdf.find("DWIDTH ", at + 1)) {
      EXPECT_EQ(bdf.substr(at, bdf.find('\n', at) - at), "DWIDTH " + std::to_string(width) + " 0") << font;
      ++advances;
    }
    // Without the count a BDF file with no DWIDTH line would pass, as the loop above would compare
    // nothing.
    EXPECT_EQ(advances, 256u) << font;
    EXPECT_NE(bdf.find("\nGLYPHRA_SPACING " + std::to_string(spacing) + "\n"), std::string::npos) << font;
  }
}

TEST_F(CommandTest, FailedWritesReportAndLeaveNothingBehind) {
  // A regular file in the place of a directory, for the first case; the directory with a font's
  // ending is for the third.
  WriteFile(dir_ / "plain", "a file");
  fs::create_directory(dir_ / "sub.fnt");
  struct Case {
    std::string target;
    std::string output;
  };
  const Case cases[] = {
      {"plain/inside.fnt", "ein Teil des Pfades ist kein Verzeichnis"},
      {"missing/inside.fnt", "Das Verzeichnis für das Ziel »missing/inside.fnt« gibt es nicht"},
      {"sub.fnt", "Das Ziel »sub.fnt« ist ein Verzeichnis."},
  };
  for (const Case& c : cases) {
    const Result result = Convert("KRAX16.FNT " + c.target);
    EXPECT_EQ(result.exitCode, 1) << c.target;
    EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"KRAX16.FNT", "plain", "sub.fnt"}));
  // A target that is a directory must not be taken as a place to put the file into.
  EXPECT_TRUE(fs::is_empty(dir_ / "sub.fnt"));
}

TEST_F(CommandTest, InPlaceAndOverwritingKeepThePermissions) {
  fs::copy_file(dir_ / "KRAX16.FNT", dir_ / "copy.fnt");
  // Narrower than what a new file usually gets, so a replacement that forgot to carry the
  // permissions over would show.
  fs::permissions(dir_ / "copy.fnt", fs::perms::owner_read | fs::perms::owner_write);
  // Source and target are one file: it must be read to its end before it is replaced, or the font
  // would be lost.
  ASSERT_EQ(Convert("copy.fnt copy.fnt").exitCode, 0);
  EXPECT_EQ(ReadFile(dir_ / "copy.fnt"), ReadFile(dir_ / "KRAX16.FNT"));
  EXPECT_EQ(fs::status(dir_ / "copy.fnt").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"KRAX16.FNT", "copy.fnt"}));
}

}  // namespace
