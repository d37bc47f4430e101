#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"
#include "textmode/textfont.h"

namespace {

namespace fs = std::filesystem;

std::string Pattern(size_t length, int seed) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 13 + seed) & 0xFF);
  return bytes;
}

std::string Rom8x16() { return std::string(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096); }

void TrimRight(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
}

// The text dump's rows as UTF-8, trailing blanks removed.
std::vector<std::string> TextRows(const fs::path& file) {
  std::vector<std::string> rows;
  std::istringstream in(ReadBytes(file));
  for (std::string row; std::getline(in, row);) {
    TrimRight(row);
    rows.push_back(row);
  }
  return rows;
}

// The whole screen as one UTF-8 string, rows of 80 columns joined, trailing
// blanks removed: a line that the console wrapped reads as printed.
std::string JoinedScreen(const fs::path& file) {
  std::string joined;
  std::istringstream in(ReadBytes(file));
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::string cells = machine::Cp437(row);
    cells.resize(80, ' ');
    joined += cells;
  }
  TrimRight(joined);
  return machine::Utf8(joined);
}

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
  ASSERT_GE(rows.size(), 5u);
  for (size_t i = 0; i < kFiveLines.size(); ++i) EXPECT_EQ(rows[i], kFiveLines[i]) << "row " << i + 1;
}

TEST(Textfont, LoadsKrax16FromTheFontsDirectoryBesideTheCurrentOne) {
  const fs::path root = MakeTempDir("textfont_default");
  const std::string font = Pattern(4096, 2);
  fs::create_directories(root / "FONTS");
  fs::create_directories(root / "work");
  WriteBytes(root / "FONTS" / "KRAX16.FNT", font);

  const HeadlessRun run = RunHeadless(RunTextfont, kScript, root / "work");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(root / "work" / "charset.bin"), font);
  ExpectFiveLines(root / "work");
}

TEST(Textfont, CompletesTheCommandLineNameToFnt) {
  const fs::path dir = MakeTempDir("textfont_myfont");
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
    const char* file;     // written before the run, "" for none
    size_t length;
    const char* message;  // the one line printed
  };
  const std::vector<Case> cases = {
      {"", "", 0,
       "Fehler: Schriftdatei ..\\FONTS\\KRAX16.FNT nicht gefunden, der Zeichensatz bleibt unverändert."},
      {"FEHLT", "", 0,
       "Fehler: Schriftdatei FEHLT.FNT nicht gefunden, der Zeichensatz bleibt unverändert."},
      {"KAPUTT.FNT", "KAPUTT.FNT", 4000,
       "Fehler: KAPUTT.FNT ist kein ganzer Zeichensatz (3997 Bytes statt 256 x Höhe 1..32), der "
       "Zeichensatz bleibt unverändert."},
      {"LEER.FNT", "LEER.FNT", 0,
       "Fehler: LEER.FNT ist kein ganzer Zeichensatz (0 Bytes statt 256 x Höhe 1..32), der "
       "Zeichensatz bleibt unverändert."},
  };
  for (const Case& c : cases) {
    const fs::path dir = MakeTempDir("textfont_fail");
    if (*c.file) WriteBytes(dir / c.file, Pattern(c.length, 1));
    HeadlessOptions options;
    options.commandLine = c.commandLine;
    const HeadlessRun run = RunHeadless(RunTextfont, kScript, dir, options);
    EXPECT_EQ(run.exitCode, 1) << c.commandLine;
    EXPECT_EQ(ReadBytes(dir / "charset.bin"), Rom8x16()) << c.commandLine;

    // One line, wrapped by the console where it is longer than a row.
    EXPECT_EQ(JoinedScreen(dir / "screen.txt"), c.message) << c.commandLine;
  }
}

// The kit's own KRAX16.FNT, loaded by the default name from a directory
// beside FONTS/ (the repository's textmode/ directory).
TEST(Textfont, LoadsTheKitsKrax16) {
  const fs::path source = GLYPHRA_SOURCE_DIR;
  const std::string font = ReadBytes(source / "FONTS" / "KRAX16.FNT");
  if (font.empty()) GTEST_SKIP() << "FONTS/KRAX16.FNT is not there yet";

  const fs::path out = MakeTempDir("textfont_kit");
  const std::string script = "charset " + (out / "charset.bin").string() + "\n";
  const HeadlessRun run = RunHeadless(RunTextfont, script, source / "textmode");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(out / "charset.bin"), font);
}

}  // namespace
