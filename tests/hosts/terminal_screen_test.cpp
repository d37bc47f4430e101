// The text screen on an ANSI terminal and as plain lines.
#include "hosts/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "hosts/terminal_text.h"
#include "machine/video.h"

namespace {

// Writes straight into the cells of the shared Vga, with row and column counted from 0. The video
// mode has to be set first, since textCols gives the row length; text past the end of a row runs
// on into the next.
void Put(int row, int col, std::string_view utf8, uint8_t attr = 0x07) {
  machine::Vga& vga = machine::GetVga();
  // Converted first so that each character takes one cell; "ü" is two bytes in UTF-8.
  std::string cp = machine::Cp437(utf8);
  for (size_t i = 0; i < cp.size(); ++i) {
    machine::TextCell& cell = vga.cells[size_t(row) * vga.textCols + col + i];
    cell.ch = uint8_t(cp[i]);
    cell.attr = attr;
  }
}

TEST(TerminalScreen, FirstUpdateDrawsAllThenOnlyChanges) {
  machine::SetVideoMode(0x03);
  Put(0, 0, "Grüße");
  machine::terminal::AnsiScreen screen;
  std::string first = screen.Update(machine::GetVga(), 25, 80, true);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("\x1b[1;1H\x1b[0;37;40mGrüße"), std::string::npos);
  EXPECT_EQ(screen.Update(machine::GetVga(), 25, 80, false), "");

  Put(3, 10, "X", 0x1F);  // bright white on blue
  machine::GetVga().cursorVisible = false;
  std::string change = screen.Update(machine::GetVga(), 25, 80, false);
  // Row 3, column 10 become 4;11, as the terminal counts from 1. In 0x1F the low half, 15, is
  // bright white (97). The high half, 1, is blue, which ANSI numbers 4, hence 44. The hidden
  // cursor follows as ?25l.
  EXPECT_EQ(change, "\x1b[4;11H\x1b[0;97;44mX\x1b[?25l");
}

TEST(TerminalScreen, ColoursCursorAndClipping) {
  machine::SetVideoMode(0x03);
  Put(0, 0, "a", 0x4E);  // yellow on red
  Put(0, 79, "z");
  Put(24, 0, "b");
  machine::Vga& vga = machine::GetVga();
  vga.cursorRow = 1;
  vga.cursorCol = 2;
  machine::terminal::AnsiScreen console(true);
  // The terminal is smaller than the 80x25 text screen, so just the upper left 10 rows of 40
  // columns may be drawn.
  std::string all = console.Update(vga, 10, 40, true);
  // 0x4E is background 4, red (41), and foreground 14, which is 8 for bright plus 6, the colour
  // ANSI numbers 3 (33).
  EXPECT_NE(all.find("\x1b[0;1;33;41ma"), std::string::npos);  // bright as bold on the console
  EXPECT_EQ(all.find('z'), std::string::npos);                 // beyond 40 columns
  EXPECT_EQ(all.find('b'), std::string::npos);                 // beyond 10 rows
  EXPECT_NE(all.find("\x1b[2;3H\x1b[?25h"), std::string::npos);
  // Box drawing and symbols arrive as their Unicode characters.
  Put(2, 0, "╔═╗☺");
  EXPECT_NE(console.Update(vga, 10, 40, false).find("╔═╗☺"), std::string::npos);
}

TEST(TerminalScreen, LeaveGoesBelowTheLastRowInUse) {
  machine::SetVideoMode(0x03);
  for (int row = 0; row < 5; ++row) Put(row, 0, "Zeile");
  machine::Vga& vga = machine::GetVga();
  vga.cursorRow = 5;
  vga.cursorCol = 0;
  machine::terminal::AnsiScreen screen;
  screen.Update(vga, 25, 80, true);
  EXPECT_EQ(screen.Leave(25), "\x1b[0m\x1b[?25h\x1b[6;1H");
  Put(24, 0, "unten");
  screen.Update(vga, 25, 80, false);
  // With the last terminal row in use there is no free line below it, so a line feed has to scroll
  // one in.
  EXPECT_EQ(screen.Leave(25), "\x1b[0m\x1b[?25h\x1b[25;1H\r\n");
}

TEST(TerminalText, ScreenAsPlainLines) {
  machine::SetVideoMode(0x03);
  Put(0, 0, "Gewählte Datei: A.FNT   ");
  Put(2, 4, "░▒▓");
  machine::GetVga().cells[3 * 80].ch = 0;  // a zero cell is a blank
  EXPECT_EQ(machine::TextScreenLines(machine::GetVga()),
            (std::vector<std::string>{"Gewählte Datei: A.FNT", "", "    ░▒▓"}));
  machine::SetVideoMode(0x01);
  Put(24, 39, "x");
  // The cell written is 24 * 40 + 39 = 999, the last of the 40-column screen. Trailing empty rows
  // are dropped, but empty rows above text are kept, hence 25 lines.
  auto lines = machine::TextScreenLines(machine::GetVga());
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[24], std::string(39, ' ') + "x");
  machine::SetVideoMode(0x13);
  EXPECT_TRUE(machine::TextScreenLines(machine::GetVga()).empty());
  machine::SetVideoMode(0x03);
  EXPECT_TRUE(machine::TextScreenLines(machine::GetVga()).empty());
}

}  // namespace
