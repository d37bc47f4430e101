// The font editing screen, run headless on a fixture font: its layout, the
// character field, the whole-font commands, copying and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/edit_screen_harness.h"

namespace {

using namespace edtest;

using EditFontTest = EditScreenTest;

// A variable-width font whose glyphs A and B fill their whole 8-column cells.
EditSetup VariableFont() {
  EditSetup s;
  s.fontType = 2;
  s.cellWidth = 8;
  s.height = 12;
  s.width = 4;
  s.font = Record(12, 4, 1);
  for (int r = 0; r < 12; ++r) {
    SetRow(s.font, 'A', r, 0xFF);
    SetRow(s.font, 'B', r, 0xFF);
  }
  SetRow(s.font, 'C', 0, 0x01);  // leftmost pixel in GL2 order
  return s;
}

TEST_F(EditFontTest, LayoutOfAFixedWidthFont) {
  Run(FixedFont(), "pixels s.bin\nkey Esc\nkey j\n");
  const Screen s = Snap("s.bin");
  EXPECT_EQ(s.At(0, 0), 2);  // frame
  EXPECT_EQ(s.At(319, 100), 2);
  EXPECT_EQ(s.At(160, 199), 2);
  EXPECT_EQ(s.At(1, 1), 0);
  EXPECT_EQ(s.At(CellX('A'), CellY('A')), 15);
  EXPECT_EQ(s.At(CellX('A') + 1, CellY('A')), 15);
  EXPECT_EQ(s.At(CellX('A') + 2, CellY('A')), 237);
  EXPECT_EQ(s.At(CellX('A') + 4, CellY('A') + 7), 15);
  EXPECT_EQ(s.At(CellX('A') + 5, CellY('A')), 0);  // the cell is 5 wide
  EXPECT_EQ(s.At(CellX('A'), CellY('A') + 8), 0);  // and 8 high
  EXPECT_EQ(s.At(CellX(1) + 2, CellY(1) + 3), 15);
  EXPECT_EQ(s.At(CellX(255), CellY(255)), 237);
  EXPECT_EQ(CellX(255), 93);
  EXPECT_EQ(s.At(CellX(255) + 9, CellY(255)), 0);  // nothing right of glyph 255
  EXPECT_TRUE(ShowsText(s, 20, 15, kTitle, 10));
  EXPECT_TRUE(ShowsText(s, 22, 15, "8 hoch, 5 breit, 1 Platz", 15));
  EXPECT_TRUE(ShowsText(s, 24, 2, "Zeichen:", 15));
  EXPECT_TRUE(ShowsText(s, 24, 15, "F2 Speichern", 15));
  EXPECT_TRUE(ShowsText(s, 24, 29, "F10 Abbruch", 15));
  EXPECT_EQ(s.At(3, 185), 141);  // sunken character panel
  EXPECT_EQ(s.At(107, 181), 2);  // raised buttons
  EXPECT_EQ(s.At(106, 179), 0);  // with cut corners
  EXPECT_EQ(s.At(219, 181), 2);
  EXPECT_TRUE(ShowsText(s, 24, 11, std::string(1, '\0'), 15));  // pointer on glyph 0: field empty
  EXPECT_EQ(editResult, 0);
}

// The properties line ends by column 40, inside the frame: lines that fit
// stay as they were; longer ones drop the blanks after the commas, and
// header bytes beyond the editor's own limits take the shortest form.
TEST_F(EditFontTest, ThePropertiesLineStaysInsideTheFrame) {
  const struct {
    int fontType, height, width, spacing;
    std::string line;
  } cases[] = {
      {1, 16, 8, 1, "16 hoch, 8 breit, 1 Platz"},
      {2, 9, 18, 10, "9 hoch, 18 Leerz, 10 Platz"},
      {2, 17, 18, 10, "17 hoch,18 Leerz,10 Platz"},
      {2, 20, 255, 255, "20h,255L,255P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EditSetup s;
    s.fontType = c.fontType;
    s.cellWidth = c.fontType == 1 ? c.width : 8;
    s.height = c.height;
    s.width = c.width;
    s.spacing = c.spacing;
    s.font = Record(c.height, c.width, c.spacing);
    Run(s, "pixels s.bin\nkey Esc\n");
    const Screen screen = Snap("s.bin");
    Screen withoutFrame = screen;
    for (int y = 0; y < 200; ++y) withoutFrame.bytes[static_cast<size_t>(320 * y + 319)] = 0;
    EXPECT_TRUE(ShowsText(withoutFrame, 22, 15, c.line, 15));
    bool frameWhole = true;
    for (int y = 0; y < 200; ++y) frameWhole = frameWhole && screen.At(0, y) == 2 && screen.At(319, y) == 2;
    EXPECT_TRUE(frameWhole);
    EXPECT_EQ(screen.At(2, 177), 0);  // nothing wrapped onto row 23
  }
}

TEST_F(EditFontTest, LayoutOfAVariableWidthFont) {
  Run(VariableFont(), "pixels s.bin\nkey Esc\nkey j\n");
  const Screen s = Snap("s.bin");
  EXPECT_TRUE(ShowsText(s, 22, 15, "12 hoch, 4 Leerz, 1 Platz", 15));
  EXPECT_EQ(s.At(CellX('C'), CellY('C')), 15);  // bit 0 is the leftmost pixel
  EXPECT_EQ(s.At(CellX('C') + 1, CellY('C')), 237);
  EXPECT_EQ(s.At(CellX('C') + 7, CellY('C') + 11), 237);
  EXPECT_EQ(s.At(CellX('C'), CellY('C') + 12), 0);
}

TEST_F(EditFontTest, CharacterFieldFollowsThePointerButNeverShowsCode7) {
  struct Step {
    int x, y, shown;
  };
  const std::vector<Step> steps = {
      {12, 3, 1},  // second cell
      {11, 3, 0},  // the 9-pixel block of cell 0 reaches x = 11
      {309, 3, 34},
      {318, 10, 35},  // right border: the first code of the next row
      {21, 24, 37},
      {66, 5, 37},  // glyph 7: the field keeps the previous character
      {277, 34, 65},
      {150, 160, 255},  // right of glyph 255 in the last cell row
      {1, 1, 0},        // above and left of the first cell
      {50, 199, 255},   // below the last cell row
      {40, 188, 255},   // the "Zeichen:" panel
  };
  std::string script;
  for (size_t i = 0; i < steps.size(); ++i) {
    script += "move " + std::to_string(steps[i].x) + " " + std::to_string(steps[i].y) + "\n";
    script += "pixels p" + std::to_string(i) + ".bin\n";
  }
  Run(FixedFont(), script + "key Esc\nkey j\n");
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_TRUE(ShowsText(Snap("p" + std::to_string(i) + ".bin"), 24, 11, std::string(1, static_cast<char>(steps[i].shown)), 15));
  }
}

TEST_F(EditFontTest, MirrorTwiceAndInvertTwiceGiveTheFontBack) {
  Run(FixedFont(), "pixels a.bin\nkey F3\n" + kSettle + "pixels b.bin\nkey F3\n" + kSettle + "pixels c.bin\nkey F4\n" + kSettle +
                       "pixels d.bin\nkey F4\n" + kSettle + "pixels e.bin\nkey Esc\nkey j\n");
  const Screen a = Snap("a.bin"), b = Snap("b.bin"), c = Snap("c.bin"), d = Snap("d.bin"), e = Snap("e.bin");
  // Mirrored across the cell width: columns 0, 1 become 3, 4.
  EXPECT_EQ(b.At(CellX('A'), CellY('A')), 237);
  EXPECT_EQ(b.At(CellX('A') + 3, CellY('A')), 15);
  EXPECT_EQ(b.At(CellX('A') + 4, CellY('A')), 15);
  EXPECT_TRUE(ShowsText(b, 20, 15, kTitle, 10));  // the message is gone again
  EXPECT_TRUE(a.bytes == c.bytes);
  // Inverted: every cell pixel flips between 15 and 237, nothing else changes.
  EXPECT_EQ(d.At(CellX(0), CellY(0)), 15);
  EXPECT_EQ(d.At(CellX('A'), CellY('A')), 237);
  EXPECT_EQ(d.At(CellX(0) + 5, CellY(0)), 0);
  EXPECT_TRUE(a.bytes == e.bytes);
}

TEST_F(EditFontTest, CopyingAGlyph) {
  struct Case {
    const char* name;
    std::string choose;  // after F5 over glyph A
    int target;          // where A lands, -1 for no copy
  };
  const std::vector<Case> cases = {
      {"Esc", "key Esc\n", -1},
      {"right click", "click right 100 60\n", -1},
      {"middle click", "click middle 100 60\n", -1},
      {"another key", MoveTo('Z') + "key x\n", 'Z'},
      {"left click", "click left " + std::to_string(CellX('b') + 1) + " " + std::to_string(CellY('b') + 1) + "\n", 'b'},
      {"save button", "click left 150 188\n", 255},  // the buttons are not active here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(FixedFont(), MoveTo('A') + "pixels a.bin\nkey F5\n" + kSettle + "pixels q.bin\n" + c.choose + kSettle + "pixels b.bin\nkey Esc\nkey j\n");
    const Screen a = Snap("a.bin"), q = Snap("q.bin"), b = Snap("b.bin");
    EXPECT_TRUE(ShowsText(q, 20, 15, "Wohin kopieren?          ", 12));
    EXPECT_TRUE(ShowsText(b, 20, 15, kTitle, 10));
    EXPECT_EQ(editResult, 0);  // still on the editing screen until Esc
    if (c.target < 0) {
      EXPECT_TRUE(SameButField(a, b));
      continue;
    }
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(b.At(CellX(c.target) + col, CellY(c.target) + r), a.At(CellX('A') + col, CellY('A') + r));
      }
    }
  }
}

// A script acts as a hand does: the pointer rests on A while F5 is pressed,
// and only then moves to B for the click, with no pause between the lines.
TEST_F(EditFontTest, AScriptCopiesTheGlyphPointedAtWhenF5WasPressed) {
  Run(FixedFont(), "pixels a.bin\nmove 275 26\nkey F5\nclick 284 26\npixels b.bin\nkey Esc\nkey j\n");
  const Screen a = Snap("a.bin"), b = Snap("b.bin");
  for (int r = 0; r < 8; ++r) {
    for (int col = 0; col < 8; ++col) {
      EXPECT_EQ(b.At(CellX('B') + col, CellY('B') + r), a.At(CellX('A') + col, CellY('A') + r)) << r << "/" << col;
    }
  }
}

TEST_F(EditFontTest, DelClearsTheWholeCellOfAVariableWidthGlyphOnly) {
  Run(VariableFont(), MoveTo('A') + "key Del\n" + kSettle + "pixels s.bin\nkey Esc\nkey j\n");
  const Screen s = Snap("s.bin");
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(s.At(CellX('A') + c, CellY('A') + r), 237);
      EXPECT_EQ(s.At(CellX('B') + c, CellY('B') + r), 15);
    }
    EXPECT_EQ(s.At(CellX('A') + 8, CellY('A') + r), 0);
  }
}

TEST_F(EditFontTest, KeysAndClicksOpenTheGlyphEditor) {
  struct Case {
    const char* name;
    std::string open;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"letter, pointer elsewhere", MoveTo(1) + "key B\n", "66"},
      {"Enter", "key Enter\n", "13"},
      {"Tab", "key Tab\n", "9"},
      {"click on a cell", "click " + std::to_string(CellX(200) + 7) + " " + std::to_string(CellY(200) + 20) + "\n", "200"},
      {"right click on a cell", "click right " + std::to_string(CellX(3)) + " " + std::to_string(CellY(3)) + "\n", "3"},
      {"click on the character panel", "click 40 188\n", "255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(FixedFont(), c.open + kSettle + "pixels g.bin\nkey Esc\nkey Esc\nkey j\n");
    const Screen g = Snap("g.bin");
    EXPECT_EQ(g.At(98, 4), 93);  // the glyph editor's window
    EXPECT_TRUE(ShowsText(g, 20, 26, c.code, 15));
  }
}

TEST_F(EditFontTest, WaysOut) {
  struct Case {
    const char* name;
    const char* script;
    int result;
  };
  const Case cases[] = {
      {"F2", "key F2\n", 1},
      {"Esc", "key Esc\n", 0},
      {"F10", "key F10\n", 0},
      {"save button", "click 106 179\n", 1},
      {"cancel button", "click 316 196\n", 0},
      {"texts then F2", "click 200 160\npixels t.bin\nkey F2\n", 1},
      {"F1 and an arrow do nothing", "key F1\nkey Up\nkey F10\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(FixedFont(), c.script);
    EXPECT_EQ(editResult, c.result);
    EXPECT_TRUE(ShowsText(finalScreen, 20, 15, kTitle, 10));  // the screen stays for the saver
  }
  // A click on the texts of the lower right part opens nothing.
  Run(FixedFont(), "click 200 160\npixels t.bin\nkey F2\n");
  EXPECT_NE(Snap("t.bin").At(98, 4), 93);
}

}  // namespace
