/*
 * Runs the text mode demo headless and checks what it leaves on the screen and in the character
 * generator. A key script drives each run and writes text and charset snapshots between the key
 * presses; the tests then compare these files with rows built here and with the expected font
 * bytes. Screen turns a dump into CP437 cells, Row builds the wanted line, and both meet as UTF-8
 * so that a mismatch prints readably. The cases cover a made-up font, no font and the kit's own
 * font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "demos/textmode/demo_textmode.h"
#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// The text dump as CP437 rows of 80 cells.
std::vector<std::string> Screen(const fs::path& file) {
  std::vector<std::string> rows;
  std::istringstream in(ReadBytes(file));
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    // Convert before padding: an umlaut is two bytes in UTF-8 but one in CP437, so only here does
    // one byte equal one cell.
    std::string cells = machine::Cp437(row);
    cells.resize(80, ' ');
    rows.push_back(cells);
  }
  // Short dumps are filled with blank rows, so callers can index rows 0 to 24 without a check.
  rows.resize(25, std::string(80, ' '));
  return rows;
}

struct Placed {
  int col;           // 1-based
  const char* text;  // UTF-8
};

// A whole expected row: blanks with the given texts at their columns.
std::string Row(std::initializer_list<Placed> items) {
  std::string row(80, ' ');
  for (const Placed& item : items) {
    const std::string cells = machine::Cp437(item.text);
    // Overwrites as many blanks as the text has cells, so the row stays 80 wide while the text
    // fits: "╫Ñ" at column 15 takes indexes 14 and 15.
    row.replace(item.col - 1, cells.size(), cells);
  }
  return machine::Utf8(row);
}

// The length is given because glyph data may hold zero bytes, where a plain C string would end:
// 256 glyphs of 16 rows make 4096.
std::string Rom8x16() { return std::string(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096); }

// Rows 1 to 22: the page before the first key, unchanged after it.
void ExpectFirstPage(const std::vector<std::string>& screen) {
  std::vector<std::string> expected(22, Row({}));
  expected[1] = Row({{1, "Dies ist ein Beispiel für die Verwendung der Glyphra-Schriftarten"}});
  expected[2] = Row({{1, "im Textmodus."}});
  expected[4] = Row({{1, "Zuerst einige Sonderzeichen:"}});
  expected[6] = Row({{15, "╫Ñ"}, {29, "╪ñ"}});
  expected[8] = Row({{15, "╬╧╤"}, {29, "╬╨╤"}});
  expected[10] = Row({{15, "╟╩╠"}, {29, "╟╦╠"}});
  for (int i = 1; i <= 7; ++i) {
    // A staircase of 43-cell texts: i = 1 starts at column 3 with its block at 58, i = 7 at column
    // 21 with its block at 76.
    expected[11 + i] = Row({{3 * i, " Dies ist ein Test mit Farbe... 1234567890 "}, {3 * i + 55, "▒"}});
  }
  expected[21] = Row({{1, "Drücken Sie eine Taste, um die Schrift zu aktivieren!"}});
  // Only the first 22 rows are compared; the hint further down appears after the first key, so the
  // callers check it.
  for (size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(machine::Utf8(screen[r]), expected[r]) << "row " << r + 1;
  }
}

const std::string kHint =
    Row({{1, "Hinweis: Dies ist der ganz normale Textmodus mit 25 Zeilen und 80 Spalten!"}});

TEST(DemoTextmode, ShowsThePageLoadsSymbolFntAndRestoresTheRomFont) {
  const fs::path root = MakeTempDir("demo_textmode");
  fs::create_directories(root / "FONTS");
  fs::create_directories(root / "work");
  std::string symbol(4096, '\0');
  // Neighbouring bytes differ (7, 38, 69 and so on, modulo 256), so a charset loaded one row off
  // would not match.
  for (size_t i = 0; i < symbol.size(); ++i) symbol[i] = static_cast<char>(i * 31 + 7);
  WriteBytes(root / "FONTS" / "SYMBOL.FNT", symbol);

  // The order matters: each snapshot must come before the key that changes the screen or font it
  // records.
  const char* script =
      "text page1.txt\n"
      "charset charset1.bin\n"
      "key a\n"
      "text page2.txt\n"
      "charset charset2.bin\n"
      "key b\n"
      "charset charset3.bin\n"
      "text end.txt\n";
  const fs::path work = root / "work";
  const HeadlessRun run = RunHeadless(RunDemoTextmode, script, work);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;

  ExpectFirstPage(Screen(work / "page1.txt"));
  EXPECT_EQ(ReadBytes(work / "charset1.bin"), Rom8x16());

  // The same page in SYMBOL.FNT, with the hint below the prompt.
  const std::vector<std::string> page2 = Screen(work / "page2.txt");
  ExpectFirstPage(page2);
  EXPECT_EQ(machine::Utf8(page2[22]), Row({}));
  EXPECT_EQ(machine::Utf8(page2[23]), kHint);
  EXPECT_EQ(ReadBytes(work / "charset2.bin"), symbol);

  // The end: a clear 80x25 screen in the ROM font.
  EXPECT_EQ(ReadBytes(work / "charset3.bin"), Rom8x16());
  for (const std::string& row : Screen(work / "end.txt")) EXPECT_EQ(row, std::string(80, ' '));
  EXPECT_EQ(machine::GetVga().textCols, 80);
  EXPECT_EQ(machine::GetVga().textRows, 25);
}

TEST(DemoTextmode, RunsThroughWithTheRomFontWhenSymbolFntIsMissing) {
  const fs::path dir = MakeTempDir("demo_textmode_nofont");
  const char* script =
      "key a\n"
      "text page2.txt\n"
      "charset charset2.bin\n"
      "key b\n";
  const HeadlessRun run = RunHeadless(RunDemoTextmode, script, dir);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> page2 = Screen(dir / "page2.txt");
  ExpectFirstPage(page2);
  EXPECT_EQ(machine::Utf8(page2[23]), kHint);
  EXPECT_EQ(ReadBytes(dir / "charset2.bin"), Rom8x16());
}

}  // namespace

namespace {

// The kit's own SYMBOL.FNT, from a directory beside FONTS/.
TEST(DemoTextmode, LoadsTheKitsSymbolFnt) {
  const fs::path source = GLYPHRA_SOURCE_DIR;
  const std::string symbol = ReadBytes(source / "FONTS" / "SYMBOL.FNT");
  if (symbol.empty()) GTEST_SKIP() << "FONTS/SYMBOL.FNT is not there yet";

  const fs::path out = MakeTempDir("demo_textmode_kit");
  // The snapshot names carry the temporary directory, because this run's working directory is in
  // the source tree.
  const std::string script = "key a\ncharset " + (out / "symbol.bin").string() + "\nkey b\ncharset " +
                             (out / "end.bin").string() + "\n";
  const HeadlessRun run = RunHeadless(RunDemoTextmode, script, source / "textmode");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(out / "symbol.bin"), symbol);
  EXPECT_EQ(ReadBytes(out / "end.bin"), Rom8x16());
}

}  // namespace
