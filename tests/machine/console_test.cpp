/*
 * Prints through the console of the emulated PC and reads the result back from the VGA state:
 * characters, attributes, cursor and video mode. Locate and the cursor queries count from 1 within
 * the current text window, while ScreenRow and Cell count from 1 on the whole screen, so the two
 * agree just as long as the window starts at row 1, column 1. Window, colours and cursor are
 * shared state that carries over from one call to the next. Keyboard input comes from a host
 * object, which is attached before a line is read and detached before it goes out of scope.
 */
#include "machine/console.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "machine/dosfs.h"
#include "machine/video.h"
#include "machine_fixture.h"
#include "test_host.h"

namespace {

using namespace machine;

class ConsoleTest : public MachineTest {};

// Screen row (1-based) as text, trailing blanks cut.
std::string ScreenRow(int row) {
  const Vga& v = GetVga();
  std::string s;
  for (int c = 0; c < v.textCols; ++c) s += char(v.cells[size_t((row - 1) * v.textCols + c)].ch);
  // For a blank row the search returns npos, and npos + 1 wraps to 0, which gives an empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Takes screen coordinates without a range check: in 80 columns, row 5, column 70 is cell 4 * 80 +
// 69 = 389.
const TextCell& Cell(int row, int col) {
  const Vga& v = GetVga();
  return v.cells[size_t((row - 1) * v.textCols + col - 1)];
}

TEST_F(ConsoleTest, StringsThatDoNotFitTheRestOfTheRow) {
  // A string too long for the rest of the row moves to the next row if it fits there whole; one
  // longer than a row starts where the cursor is. 100 characters from column 77 take 4 cells in
  // row 5, 80 in row 6 and 16 in row 7, so the cursor ends at column 17.
  struct Case {
    const char* name;
    int col, length;
    int firstRow, firstCol, endRow, endCol;  // where the string starts, where the cursor ends
  } cases[] = {
      {"fits the rest", 70, 11, 5, 70, 6, 1},
      {"fits a whole row: next row", 77, 53, 6, 1, 6, 54},
      {"exactly one row from column 2", 2, 80, 6, 1, 7, 1},
      {"longer than a row: broken at the end", 77, 100, 5, 77, 7, 17},
      {"from column 1 never moves", 1, 80, 5, 1, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cls();
    Locate(5, c.col);
    std::string text(size_t(c.length), 'x');
    text[0] = 'F';
    Print(text);
    EXPECT_EQ(Cell(c.firstRow, c.firstCol).ch, 'F');
    EXPECT_EQ(CursorRow(), c.endRow);
    EXPECT_EQ(CursorCol(), c.endCol);
  }
}

TEST_F(ConsoleTest, PiecesPrintedOneAfterTheOther) {
  // A message behind column 54 of row 23, then a second piece on the same row.
  Locate(23, 54);
  // From column 54 there are 27 cells left and this piece has 35 characters, so it moves to row
  // 24. The 39 of the second piece still fit behind it, and 35 + 39 = 74 puts the cursor at 75.
  Print("Hinweis: Dies ist der ganz normale ");
  Print("Textmodus mit 25 Zeilen und 80 Spalten!");
  EXPECT_EQ(ScreenRow(23), "");
  EXPECT_EQ(ScreenRow(24), "Hinweis: Dies ist der ganz normale Textmodus mit 25 Zeilen und 80 Spalten!");
  EXPECT_EQ(CursorCol(), 75);
}

TEST_F(ConsoleTest, LineFeedAfterAFullRowMovesOneRow) {
  // A full row already puts the cursor at the start of the next one, so the line end must not add
  // an empty row.
  PrintLine(std::string(80, 'a'));
  PrintLine("b");
  EXPECT_EQ(ScreenRow(2), "b");
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ConsoleTest, PrintZonesOf14Columns) {
  // Zones start at columns 1, 15, 29, 43, 57 and 71. A zone counts if its first column is inside
  // the window, even if it is cut short: 71 is used at width 75, but from 29 at width 40 the next
  // would be 43, so the cursor goes to a new row.
  struct Case {
    int width, col;
    int row, zoneCol;  // where the cursor goes, window-relative
  } cases[] = {{80, 1, 1, 15}, {80, 3, 1, 15}, {80, 14, 1, 15}, {80, 15, 1, 29}, {80, 57, 1, 71}, {80, 70, 1, 71}, {80, 71, 2, 1}, {80, 80, 2, 1}, {75, 58, 1, 71}, {75, 71, 2, 1}, {40, 29, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, column " << c.col);
    SetWindow(1, 25, 1, c.width);
    Locate(1, c.col);
    PrintZone();
    EXPECT_EQ(CursorRow(), c.row);
    EXPECT_EQ(CursorCol(), c.zoneCol);
  }
  // Groups in zones, as a special-character row shows them.
  ResetWindow();
  Cls();
  PrintZone();
  Print("\xD7\xA5");
  PrintZone();
  PrintLine("\xD8\xA4");
  EXPECT_EQ(ScreenRow(1), std::string(14, ' ') + "\xD7\xA5" + std::string(12, ' ') + "\xD8\xA4");
}

TEST_F(ConsoleTest, IntegersWithSignPlaceAndTrailingBlank) {
  struct Case {
    long value;
    const char* text;
  } cases[] = {{5, " 5 "}, {-5, "-5 "}, {0, " 0 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) EXPECT_EQ(FormatInt(c.value), c.text);
  Print("Breite:");
  PrintInt(8);
  EXPECT_EQ(ScreenRow(1), "Breite: 8");
  // ScreenRow cuts the trailing blank, so the cursor has to prove it: 7 letters and the 3
  // characters of " 8 " end before column 11.
  EXPECT_EQ(CursorCol(), 11);
}

TEST_F(ConsoleTest, TextWindowConfinesPrintingAndScrolling) {
  // A frame around rows 3..23, columns 4..78.
  for (int row = 1; row <= 25; ++row) {
    Locate(row, 1);
    Print(std::string(80, '#'));
  }
  SetWindow(3, 23, 4, 78);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorCol(), 1);
  Cls();
  EXPECT_EQ(ScreenRow(3), "###" + std::string(75, ' ') + "##");
  Color(14, 1);
  for (int i = 1; i <= 22; ++i) PrintLine("line " + std::to_string(i));
  Print(std::string(80, 'w'));  // longer than the window row: wraps inside it
  EXPECT_EQ(ScreenRow(3), "###line 4" + std::string(69, ' ') + "##");
  EXPECT_EQ(ScreenRow(20), "###line 21" + std::string(68, ' ') + "##");
  EXPECT_EQ(ScreenRow(21), "###line 22" + std::string(68, ' ') + "##");
  EXPECT_EQ(ScreenRow(22), "###" + std::string(75, 'w') + "##");
  EXPECT_EQ(ScreenRow(23), "###wwwww" + std::string(70, ' ') + "##");
  EXPECT_EQ(ScreenRow(24), std::string(80, '#'));
  EXPECT_EQ(ScreenRow(2), std::string(80, '#'));
  EXPECT_EQ(Cell(23, 78).attr, 0x1E);  // the blank row scrolled in takes the current colours
  // Window row 2, column 3 is screen row 3 + 2 - 1 = 4 and column 4 + 3 - 1 = 6.
  Locate(2, 3);
  Print("Q");
  EXPECT_EQ(Cell(4, 6).ch, 'Q');
  EXPECT_EQ(GetVga().cursorRow, 3);  // the BIOS cursor follows, 0-based screen cells
  EXPECT_EQ(GetVga().cursorCol, 6);
}

TEST_F(ConsoleTest, LocateKeepsAZeroCoordinateAndIgnoresOutOfRange) {
  Locate(7, 12);
  Locate(9, 0);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorCol(), 12);
  Locate(0, 30);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorCol(), 30);
  Locate(26, 81);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorCol(), 30);
}

TEST_F(ConsoleTest, ColoursMakeTheAttribute) {
  Color(15, 1);
  Print("a");
  Color(9);  // background kept
  Print("b");
  Color(16, 8);  // out of range: both kept
  Print("c");
  // The background is the high half of the attribute and the foreground the low half: 1 * 16 + 15
  // = 0x1F.
  EXPECT_EQ(Cell(1, 1).attr, 0x1F);
  EXPECT_EQ(Cell(1, 2).attr, 0x19);
  EXPECT_EQ(Cell(1, 3).attr, 0x19);
  EXPECT_EQ(ForegroundColor(), 9);
  EXPECT_EQ(BackgroundColor(), 1);
  ShowCursor(false);
  EXPECT_FALSE(GetVga().cursorVisible);
}

TEST_F(ConsoleTest, WidthIsAModeSet) {
  Print("gone");
  SetWidth(40);
  EXPECT_EQ(GetVideoMode(), 0x01);
  EXPECT_EQ(GetVga().textCols, 40);
  Print(std::string(41, 'x'));
  EXPECT_EQ(ScreenRow(2), "x");
  SetWidth(80);
  EXPECT_EQ(GetVideoMode(), 0x03);
  // The text is gone because setting the width sets a video mode, which clears the screen.
  EXPECT_EQ(ScreenRow(1), "");
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ConsoleTest, LineInputEchoesAndBackspaceRemoves) {
  TestHost host;
  // The key with a leading zero byte needs its length given, since the string would otherwise end
  // at once. That key and Escape add nothing to the line, while the backspace takes back the "m".
  host.keys = {"N", "a", "m", "\b", "x", std::string("\0H", 2), "\x1b", "\xE1", "\r"};
  AttachHost(&host);
  std::string line = LineInput("Name? ");
  AttachHost(nullptr);
  EXPECT_EQ(line, "Nax\xE1");
  EXPECT_EQ(ScreenRow(1), "Name? Nax\xE1");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(ConsoleTest, LineInputBackspaceAcrossARowEnd) {
  TestHost host;
  // The "z" fills column 80 and moves the cursor to row 2, so the first backspace must go back
  // across the row end. The third meets an empty line and must do nothing.
  host.keys = {"y", "z", "\b", "\b", "\b", "\r"};
  AttachHost(&host);
  Locate(1, 79);
  std::string line = LineInput("");
  AttachHost(nullptr);
  EXPECT_EQ(line, "");
  EXPECT_EQ(ScreenRow(1), "");
  EXPECT_EQ(ScreenRow(2), "");
}

TEST_F(ConsoleTest, ListFilesPrintsTheNamesInZones) {
  // One folder per process: the sanitized and plain suites may run at once.
  auto dir = std::filesystem::temp_directory_path() / ("glyphra-console-list-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const char* name : {"a.fnt", "B.FNT", "c.gl1"}) std::ofstream(dir / name) << "x";
  SetCurrentDirectory(dir);
  ListFiles("*.FNT");
  std::string row = ScreenRow(1);
  // The order of a folder listing is not fixed, so both are accepted. Each name is padded to the
  // 14 columns of a zone, and the pattern matches lower case too.
  EXPECT_TRUE(row == "A.FNT         B.FNT" || row == "B.FNT         A.FNT") << row;
  EXPECT_EQ(CursorRow(), 2);
  std::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, GraphicsPixelsReachAllPlanes) {
  SetVideoMode(0x12);
  // The sequencer's map mask now lets CPU writes reach plane 0 alone. Colour 6 needs planes 1 and
  // 2, so the pixel reads back right only if drawing does not depend on the mask.
  PortOut(0x3C4, 2);
  PortOut(0x3C5, 0x01);
  GraphicsSetPixel(639, 479, 6);
  GraphicsSetPixel(-1, 0, 15);
  GraphicsSetPixel(640, 0, 15);
  GraphicsSetPixel(0, 480, 15);
  EXPECT_EQ(PlanarPixel(639, 479), 6);
  // Both corners belong to the rectangle: it covers x 10..20 and y 10..12, so column 21 and row 13
  // stay 0.
  GraphicsFillRect(20, 12, 10, 10, 4);  // corners in any order
  EXPECT_EQ(PlanarPixel(10, 10), 4);
  EXPECT_EQ(PlanarPixel(20, 12), 4);
  EXPECT_EQ(PlanarPixel(21, 12), 0);
  EXPECT_EQ(PlanarPixel(10, 13), 0);
  GraphicsFillRect(-100, -100, 1000, 1000, 9);
  EXPECT_EQ(PlanarPixel(0, 0), 9);
  EXPECT_EQ(PlanarPixel(639, 479), 9);
  SetAttributePalette(6, 6);
  EXPECT_EQ(GetVga().attribute[6], 6);
}

}  // namespace
