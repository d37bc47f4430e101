// The font list picker: contents, colours, keys and its limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "tests/editor/editor_test_util.h"

namespace {

using edtest::TextAttr;
using edtest::TextLines;
using edtest::TextRow;

std::string picked;

int Pick() {
  picked = ed::PickFont(ed::allFontsPattern);
  return 0;
}

std::string Padded(std::string text, size_t size) {
  text.resize(size, ' ');
  return text;
}

// A list line from window column 10 on: blank, name in 18, then the values
// in the print zones of columns 29, 43 and 57.
std::string ListLine(const std::string& name, int a, int b, int c) {
  std::string line = " " + Padded(name.substr(0, 18), 18) + machine::FormatInt(a);
  line = Padded(line, 33) + machine::FormatInt(b);
  return Padded(line, 47) + machine::FormatInt(c);
}

// The name on list line j of a text snapshot.
std::string NameOnLine(const std::vector<std::string>& lines, int j) {
  std::string row = lines.at(static_cast<size_t>(4 + j));
  std::string name = row.substr(13, 18);
  return name.substr(0, name.find(' '));
}

TEST(FontListTest, ListsSortedFontsWithHeaderValuesAndTypeColours) {
  const auto dir = MakeTempDir("font_list");
  WriteBytes(dir / "C.GL1", edtest::Record(8, 5, 1));
  WriteBytes(dir / "B.GL2", edtest::Record(12, 3, 1));
  WriteBytes(dir / "A.FNT", std::string(4096, '\0'));
  WriteBytes(dir / "D.GL1", "\x07");  // too short: the missing bytes show 0
  WriteBytes(dir / "LONGFONTNAME-123456.GL1", edtest::Record(9, 6, 2));
  WriteBytes(dir / "NOTES.TXT", "no font");
  // Down past the last entry stays there; then up twice: D.GL1.
  HeadlessRun run = RunHeadless(Pick, "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Up\nkey Enter\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(picked, "D.GL1");

  EXPECT_EQ(TextRow(3).substr(13, 47), machine::Cp437("Schrift           Höhe   Breite/Leerz.    Platz"));
  EXPECT_EQ(TextAttr(3, 14), 0x0A);
  EXPECT_EQ(TextRow(5).substr(12, 50), ListLine("A.FNT", 16, 8, 1));
  EXPECT_EQ(TextRow(6).substr(12, 50), ListLine("B.GL2", 12, 3, 1));
  EXPECT_EQ(TextRow(7).substr(12, 50), ListLine("C.GL1", 8, 5, 1));
  EXPECT_EQ(TextRow(8).substr(12, 50), ListLine("D.GL1", 7, 0, 0));
  EXPECT_EQ(TextRow(9).substr(12, 50), ListLine("LONGFONTNAME-12345", 9, 6, 2));
  for (int row = 10; row <= 21; ++row) EXPECT_EQ(TextRow(row).substr(12, 50), ListLine("", 0, 0, 0)) << row;
  EXPECT_EQ(TextRow(22).substr(12, 50), std::string(50, ' '));

  EXPECT_EQ(TextAttr(5, 14), 0x0B);  // FNT: light cyan
  EXPECT_EQ(TextAttr(6, 14), 0x0E);  // GL2: yellow
  EXPECT_EQ(TextAttr(7, 14), 0x0A);  // GL1: light green
  EXPECT_EQ(TextAttr(8, 14), 0x1A);  // the selection on blue
  EXPECT_EQ(TextAttr(8, 32), 0x1A);

  // The callers ask their next question at row 21, column 11 of the window.
  EXPECT_EQ(machine::CursorRow(), 21);
  EXPECT_EQ(machine::CursorCol(), 11);
  EXPECT_EQ(machine::BackgroundColor(), 0);
}

TEST(FontListTest, EscAndAnEmptyDirectoryGiveNoName) {
  const auto dir = MakeTempDir("font_list_esc");
  HeadlessRun empty = RunHeadless(Pick, "", dir);
  ASSERT_EQ(empty.exitCode, 0) << empty.stderrText;
  EXPECT_EQ(picked, "");
  EXPECT_EQ(TextRow(1), std::string(80, ' '));  // nothing drawn

  WriteBytes(dir / "A.GL1", edtest::Record(8, 5, 1));
  HeadlessRun esc = RunHeadless(Pick, "key Down\nkey Esc\n", dir);
  ASSERT_EQ(esc.exitCode, 0) << esc.stderrText;
  EXPECT_EQ(picked, "");
}

TEST(FontListTest, PagingThroughFortyFonts) {
  const auto dir = MakeTempDir("font_list_40");
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.GL1", i);
    WriteBytes(dir / name, edtest::Record(8, 5, 1));
  }
  HeadlessRun run = RunHeadless(Pick, "key End\ntext end.txt\nkey PgUp\ntext pgup.txt\nkey Home\ntext home.txt\nkey PgDn\nkey Enter\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  std::vector<std::string> end = TextLines(dir / "end.txt");
  EXPECT_EQ(NameOnLine(end, 0), "F24.GL1");
  EXPECT_EQ(NameOnLine(end, 16), "F40.GL1");
  std::vector<std::string> pgup = TextLines(dir / "pgup.txt");
  EXPECT_EQ(NameOnLine(pgup, 0), "F24.GL1");  // entry 24 selected without scrolling
  std::vector<std::string> home = TextLines(dir / "home.txt");
  EXPECT_EQ(NameOnLine(home, 0), "F01.GL1");
  EXPECT_EQ(NameOnLine(home, 16), "F17.GL1");
  EXPECT_EQ(picked, "F17.GL1");  // PgDn from 1 to 17
}

TEST(FontListTest, MoreThan99FontsListTheFirst99ByName) {
  const auto dir = MakeTempDir("font_list_120");
  for (int i = 1; i <= 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.GL1", i);
    WriteBytes(dir / name, edtest::Record(8, 5, 1));
  }
  HeadlessRun run = RunHeadless(Pick, "key End\ntext end.txt\nkey Enter\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(picked, "F099.GL1");
  std::vector<std::string> end = TextLines(dir / "end.txt");
  EXPECT_EQ(NameOnLine(end, 0), "F083.GL1");
  EXPECT_EQ(NameOnLine(end, 16), "F099.GL1");
}

}  // namespace
