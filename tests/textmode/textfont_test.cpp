/*
 * Runs RunTextfont headless on font files in temporary directories and compares the dumped
 * character set, and mostly the screen text too, with what the case should give. A loaded font
 * must come back byte for byte with exit code 0. A refused one must give exit code 1, the ROM set
 * and a message wrapped to the screen's width. The last test does the same with the kit's own font
 * and is skipped when that file is absent or empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"
#include "textmode/textfont.h"

namespace {

namespace fs = std::filesystem;

std::string Pattern(size_t length, int seed) {
  // Byte i is i * 13 + seed, cut to 8 bits: seed 2 starts 2, 15, 28. As 13 is odd, the sequence
  // repeats only after 256 bytes, so data read from a wrong offset such as 3 does not match.
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 13 + seed) & 0xFF);
  return bytes;
}

// 4096 bytes are 256 glyphs of 16 rows, one byte a row.
std::string Rom8x16() { return std::string(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096); }

void TrimRight(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
}

// The text dump's rows as UTF-8, trailing blanks removed.
std::vector<std::string> TextRows(const fs::path& file) {
  std::vector<std::string> rows;
  std::istringstream in(ReadBytes(file));
  // Blank screen rows stay in the list as empty strings, so an index here is still the row number
  // on the screen.
  for (std::string row; std::getline(in, row);) {
    TrimRight(row);
    rows.push_back(row);
  }
  return rows;
}

// The rows that hold text.
std::vector<std::string> FilledRows(const fs::path& file) {
  std::vector<std::string> rows = TextRows(file);
  std::erase_if(rows, [](const std::string& row) { return row.empty(); });
  return rows;
}

// Both names are relative, so the dumps land in the directory given to RunHeadless, where the
// tests read them back.
const char* const kScript = "charset charset.bin\ntext screen.txt\n";

const std::vector<std::string> kFiveLines = {
    "Die neue Schriftart wurde aktiviert...",
    "Ein kleiner Service von Ixo/TR...",
    "",
    "Leider geht das innerhalb von Quellkit nur mit normalen 16x8 Schriften.",
    "Compilieren Sie das Programm, um auch kleinere Schriften zu benutzen!",
};

void ExpectFiveLines(const fs::path& dir) {
  const std::vector<std::string> rows = TextRows(dir / "screen.txt");
  // Ends this helper before rows is indexed past its end; the caller goes on after it.
  ASSERT_GE(rows.size(), 5u);
  for (size_t i = 0; i < kFiveLines.size(); ++i) EXPECT_EQ(rows[i], kFiveLines[i]) << "row " << i + 1;
}

TEST(Textfont, LoadsKrax16FromTheFontsDirectoryBesideTheCurrentOne) {
  const fs::path root = MakeTempDir("textfont_default");
  const std::string font = Pattern(4096, 2);
  fs::create_directories(root / "FONTS");
  // The program runs in work, so the default name's ".." leads to root and from there into FONTS.
  fs::create_directories(root / "work");
  WriteBytes(root / "FONTS" / "KRAX16.FNT", font);

  const HeadlessRun run = RunHeadless(RunTextfont, kScript, root / "work");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(root / "work" / "charset.bin"), font);
  ExpectFiveLines(root / "work");
}

TEST(Textfont, CompletesTheCommandLineNameToFnt) {
  const fs::path dir = MakeTempDir("textfont_myfont");
  // 14 * 256 is 3584 bytes, a multiple of 256, so the file is read from its first byte as a set of
  // height 14.
  const std::string font = Pattern(14 * 256, 4);
  WriteBytes(dir / "MYFONT.FNT", font);

  HeadlessOptions options;
  options.commandLine = "MYFONT";
  const HeadlessRun run = RunHeadless(RunTextfont, kScript, dir, options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(dir / "charset.bin"), font);
  ExpectFiveLines(dir);
}

TEST(Textfont, ReportsAFontItCannotLoadAndKeepsTheCharacterSet) {
  struct Case {
    const char* commandLine;
    const char* file;  // written before the run, "" for none
    size_t length;
    std::vector<std::string> rows;  // the line printed, broken at blanks within 80 columns
  };
  // The name has 7 + 80 + 4 = 91 characters and no blank. It starts a row of its own, is cut after
  // 80 characters, and the other 11 share the last row with the rest of the message.
  const std::string longName = "ordner/" + std::string(80, 'n') + ".fnt";
  // A length of 4000 is no multiple of 256, so 3 bytes are skipped and the message counts 3997,
  // still no whole set. An empty file skips nothing and is refused with 0 bytes, since its height
  // would be 0.
  const std::vector<Case> cases = {
      {"", "", 0, {"Fehler: Schriftdatei ..\\FONTS\\KRAX16.FNT nicht gefunden, der Zeichensatz bleibt", "unverändert."}},
      {"FEHLT", "", 0, {"Fehler: Schriftdatei FEHLT.FNT nicht gefunden, der Zeichensatz bleibt", "unverändert."}},
      {"KAPUTT.FNT", "KAPUTT.FNT", 4000, {"Fehler: KAPUTT.FNT ist kein ganzer Zeichensatz (3997 Bytes statt 256 x Höhe", "1..32), der Zeichensatz bleibt unverändert."}},
      {"LEER.FNT", "LEER.FNT", 0, {"Fehler: LEER.FNT ist kein ganzer Zeichensatz (0 Bytes statt 256 x Höhe 1..32),", "der Zeichensatz bleibt unverändert."}},
      // A word longer than a row is broken where the row ends.
      {longName.c_str(), "", 0, {"Fehler: Schriftdatei", longName.substr(0, 80), longName.substr(80) + " nicht gefunden, der Zeichensatz bleibt unverändert."}},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps the dumps of an earlier case from being read as the
    // result of this one.
    const fs::path dir = MakeTempDir("textfont_fail");
    if (*c.file) WriteBytes(dir / c.file, Pattern(c.length, 1));
    HeadlessOptions options;
    options.commandLine = c.commandLine;
    const HeadlessRun run = RunHeadless(RunTextfont, kScript, dir, options);
    EXPECT_EQ(run.exitCode, 1) << c.commandLine;
    EXPECT_EQ(ReadBytes(dir / "charset.bin"), Rom8x16()) << c.commandLine;
    EXPECT_EQ(FilledRows(dir / "screen.txt"), c.rows) << c.commandLine;
  }
}

// A name that is no file, or that two files could mean, is told as such.
TEST(Textfont, SaysWhatANameIsThatIsNoFontFile) {
  const fs::path dir = MakeTempDir("textfont_names");
  // Opening a FIFO to read blocks until a writer comes, so the run only ends because the name is
  // refused before any read.
  ASSERT_EQ(::mkfifo((dir / "FIFO.FNT").c_str(), 0600), 0);
  fs::create_directory(dir / "DIR.FNT");
  // The two names differ only in case and so need a file system that tells them apart. "Twice"
  // matches neither exactly, which makes it ambiguous.
  WriteBytes(dir / "twice.fnt", Pattern(4096, 1));
  WriteBytes(dir / "TWICE.FNT", Pattern(4096, 2));
  // Each text is only the first row of the message, up to the blank where wrapping breaks it.
  const struct {
    const char* commandLine;
    const char* says;
  } cases[] = {
      {"FIFO", "Fehler: FIFO.FNT ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein"},
      {"DIR", "Fehler: DIR.FNT ist ein Verzeichnis, keine Schriftdatei; der Zeichensatz bleibt"},
      {"Twice", "Fehler: Twice.FNT meint mehrere Dateien, deren Namen sich nur in der"},
  };
  for (const auto& c : cases) {
    HeadlessOptions options;
    options.commandLine = c.commandLine;
    const HeadlessRun run = RunHeadless(RunTextfont, kScript, dir, options);
    EXPECT_EQ(run.exitCode, 1) << c.commandLine;
    EXPECT_EQ(ReadBytes(dir / "charset.bin"), Rom8x16()) << c.commandLine;
    const std::vector<std::string> rows = FilledRows(dir / "screen.txt");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], c.says);
  }
  EXPECT_TRUE(fs::is_fifo(dir / "FIFO.FNT"));
}

// The kit's own KRAX16.FNT, loaded by the default name from a directory
// beside FONTS/ (the repository's textmode/ directory).
TEST(Textfont, LoadsTheKitsKrax16) {
  const fs::path source = GLYPHRA_SOURCE_DIR;
  const std::string font = ReadBytes(source / "FONTS" / "KRAX16.FNT");
  if (font.empty()) GTEST_SKIP() << "FONTS/KRAX16.FNT is not there yet";

  const fs::path out = MakeTempDir("textfont_kit");
  // The dump is given a path in the temporary directory because the run's current directory is in
  // the source tree, where a bare name would be written.
  const std::string script = "charset " + (out / "charset.bin").string() + "\n";
  const HeadlessRun run = RunHeadless(RunTextfont, script, source / "textmode");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // Comparing with the whole file holds for a font whose length is a multiple of 256; any other
  // would be loaded without its first 3 bytes.
  EXPECT_EQ(ReadBytes(out / "charset.bin"), font);
}

}  // namespace
