// The glyph editor, opened from the editing screen of a fixture font: the
// magnified grid, preview and markers, painting, and its ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/edit_screen_harness.h"

namespace {

using namespace edtest;

using EditGlyphTest = EditScreenTest;

// The centre of grid square (c, r).
int SqX(int c) { return 106 + 9 * c + 3; }
int SqY(int r) { return 11 + 9 * r + 3; }
std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string ClickSquare(int c, int r, const char* button = "left") { return std::string("click ") + button + " " + At(SqX(c), SqY(r)); }

// Pixels outside the character field in which two screens differ.
int Differences(const Screen& a, const Screen& b) {
  int n = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (x >= 80 && x < 88 && y >= 184 && y < 192) continue;
      n += a.At(x, y) != b.At(x, y);
    }
  }
  return n;
}

TEST_F(EditGlyphTest, ShowsTheGlyphMagnifiedWithPreviewCodeAndMarkers) {
  Run(FixedFont(), "key A\n" + kSettle + "pixels g.bin\nkey Esc\nkey Esc\nkey j\n");
  const Screen g = Snap("g.bin");
  EXPECT_EQ(g.At(98, 4), 93);    // window
  EXPECT_EQ(g.At(106, 11), 15);  // square (0, 0), 8 x 8
  EXPECT_EQ(g.At(113, 18), 15);
  EXPECT_EQ(g.At(114, 11), 0);  // one pixel of window between squares
  EXPECT_EQ(g.At(SqX(2), SqY(0)), 237);
  EXPECT_EQ(g.At(SqX(4), SqY(7)), 15);
  EXPECT_EQ(g.At(SqX(5), SqY(0)), 0);  // no column past the cell width
  EXPECT_EQ(g.At(SqX(0), SqY(8)), 0);  // no row past the height
  EXPECT_EQ(g.At(208, 17), 15);        // preview at 1:1
  EXPECT_EQ(g.At(209, 17), 15);
  EXPECT_EQ(g.At(210, 17), 237);
  EXPECT_EQ(g.At(212, 24), 15);
  EXPECT_EQ(g.At(202, 20), 141);  // preview panel, sunken
  EXPECT_EQ(g.At(221, 20), 2);
  EXPECT_EQ(g.At(190, 11), 104);  // markers beside the rows
  EXPECT_EQ(g.At(195, 81), 104);
  EXPECT_EQ(g.At(190, 83), 0);
  EXPECT_TRUE(ShowsText(g, 19, 26, "ASC", 15));
  EXPECT_TRUE(ShowsText(g, 20, 26, "65", 15));
  EXPECT_TRUE(ShowsText(g, 23, 27, "A", 15));
}

TEST_F(EditGlyphTest, Glyph7ShowsItsCodeButNoCharacter) {
  Run(FixedFont(), "click 66 5\npixels g.bin\nkey Esc\nkey Esc\nkey j\n");
  const Screen g = Snap("g.bin");
  EXPECT_TRUE(ShowsText(g, 20, 26, "7", 15));
  EXPECT_TRUE(ShowsText(g, 23, 27, std::string(1, '\0'), 15));  // the panel stays empty
}

TEST_F(EditGlyphTest, WaysOutKeepOrDropThePaintedSquare) {
  struct Case {
    const char* name;
    std::string close;
    bool keep;
  };
  const std::vector<Case> cases = {
      {"Esc", "key Esc\n", false},
      {"F10", "key F10\n", false},
      {"Enter", "key Enter\n", true},
      {"F2", "key F2\n", true},
      {"click left of the window", "click " + At(84, 100), true},
      {"click right of the window", "click " + At(230, 100), true},
      {"click beside the window does nothing", "click " + At(90, 100) + "click " + At(185, 100) + "key Enter\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(FixedFont(), "pixels before.bin\nkey A\n" + ClickSquare(4, 3) + c.close + kSettle + "pixels after.bin\nkey Esc\nkey j\n");
    const Screen before = Snap("before.bin"), after = Snap("after.bin");
    EXPECT_EQ(after.At(CellX('A') + 4, CellY('A') + 3), c.keep ? 15 : 237);
    EXPECT_EQ(Differences(before, after), c.keep ? 1 : 0);  // the rest of the screen is restored
  }
}

TEST_F(EditGlyphTest, DelClearsGridAndPreview) {
  Run(FixedFont(), "pixels before.bin\nkey A\nkey Del\n" + kSettle + "pixels del.bin\nkey Esc\n" + kSettle +
                       "pixels esc.bin\nkey A\nkey Del\nkey Enter\nkey Esc\nkey j\n");
  const Screen del = Snap("del.bin");
  for (int x = 208; x <= 215; ++x) {
    for (int y = 17; y <= 24; ++y) EXPECT_EQ(del.At(x, y), 237);
  }
  EXPECT_EQ(del.At(SqX(0), SqY(0)), 237);
  EXPECT_EQ(Differences(Snap("before.bin"), Snap("esc.bin")), 0);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 5; ++c) EXPECT_EQ(finalScreen.At(CellX('A') + c, CellY('A') + r), 237);
  }
}

TEST_F(EditGlyphTest, DragsPaintEverySquareTheyPass) {
  std::string script = "key A\nmove " + At(SqX(0), SqY(2)) + "press\n";
  for (int c = 1; c <= 3; ++c) script += "move " + At(SqX(c), SqY(2));
  script += "release\nkey Enter\n";
  script += "key A\nmove " + At(SqX(1), SqY(2)) + "press right\nmove " + At(SqX(2), SqY(2)) + "release right\nkey Enter\n";
  Run(FixedFont(), script + "key Esc\nkey j\n");
  const int expected[] = {15, 237, 237, 15, 237};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(finalScreen.At(CellX('A') + c, CellY('A') + 2), expected[c]) << c;
}

// A pointer that jumps between two polls paints the squares of the line
// between them; a new press starts a line of its own.
TEST_F(EditGlyphTest, AFastDragPaintsTheLineBetweenTwoPolls) {
  const struct {
    const char* what;
    std::string script;
    std::vector<std::pair<int, int>> set;  // (c, r) of every set square
  } cases[] = {
      {"corner to corner in one move", "press\nmove " + At(SqX(4), SqY(7)) + "release\n",
       {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {4, 7}}},
      {"along the top row", "press\nmove " + At(SqX(4), SqY(0)) + "release\n", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"two clicks far apart", "click\nclick " + At(SqX(4), SqY(7)), {{0, 0}, {4, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditSetup blank = FixedFont();
    blank.font = Record(8, 5, 1);
    Run(blank, "key B\nmove " + At(SqX(0), SqY(0)) + c.script + "key Enter\nkey Esc\nkey j\n");
    std::vector<std::pair<int, int>> set;
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 5; ++col) {
        if (finalScreen.At(CellX('B') + col, CellY('B') + r) == 15) set.emplace_back(col, r);
      }
    }
    EXPECT_EQ(set, c.set);
  }
}

TEST_F(EditGlyphTest, ClicksBeyondTheGlyphPaintItsLastRowAndColumn) {
  Run(FixedFont(), "key B\nclick " + At(SqX(2), 180) + "click " + At(179, 14) + "key Enter\nkey Esc\nkey j\n");
  int set = 0;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 5; ++c) set += finalScreen.At(CellX('B') + c, CellY('B') + r) == 15;
  }
  EXPECT_EQ(set, 2);
  EXPECT_EQ(finalScreen.At(CellX('B') + 2, CellY('B') + 7), 15);
  EXPECT_EQ(finalScreen.At(CellX('B') + 4, CellY('B') + 0), 15);
}

TEST_F(EditGlyphTest, MarkedRowsOutliveTheGlyph) {
  // Row 0 is held down for a while: one press flips it once.
  Run(FixedFont(), "key A\nclick " + At(192, 185) + "move " + At(192, 14) + "press\nwait 0.05\nrelease\n" + "click " + At(189, 30) +
                       "click " + At(196, 30) +
                       "pixels m.bin\nkey Enter\nkey B\n" + kSettle + "pixels n.bin\nkey Esc\nkey Esc\nkey j\n");
  const Screen m = Snap("m.bin"), n = Snap("n.bin");
  EXPECT_EQ(m.At(190, 182), 9);  // row 19, below the glyph's 8 rows
  EXPECT_EQ(m.At(195, 189), 9);
  EXPECT_EQ(m.At(190, 11), 9);    // row 0
  EXPECT_EQ(m.At(190, 29), 104);  // row 2: flipped twice
  EXPECT_EQ(n.At(190, 11), 9);    // still marked for the next glyph
  EXPECT_EQ(n.At(190, 20), 104);
  EXPECT_EQ(ed::state.markedRows, (1u << 19) | 1u);
}

// The cursor keys move the whole glyph by one pixel; at the cell's edges the
// pixels pushed out are gone. Glyph A of the fixture: top row columns 0 and
// 1, bottom row columns 0 to 4 of its 5.
TEST_F(EditGlyphTest, CursorKeysShiftTheGlyphAndDropWhatLeavesTheCell) {
  struct Case {
    std::string keys;
    std::vector<uint8_t> rows;  // bit c = column c, rows 0 to 7 of the cell afterwards
  };
  const std::vector<Case> cases = {
      {"key Up\nkey Enter\n", {0, 0, 0, 0, 0, 0, 0x1F, 0}},
      {"key Down\nkey Enter\n", {0, 0x03, 0, 0, 0, 0, 0, 0}},
      {"key Left\nkey Enter\n", {0x01, 0, 0, 0, 0, 0, 0, 0x0F}},
      {"key Right\nkey Enter\n", {0x06, 0, 0, 0, 0, 0, 0, 0x1E}},
      {"key Right\nkey Left\nkey Enter\n", {0x03, 0, 0, 0, 0, 0, 0, 0x0F}},  // what left the cell stays gone
      {"key Up\nkey Left\nkey Esc\n", {0x03, 0, 0, 0, 0, 0, 0, 0x1F}},       // Esc drops the shifts too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Run(FixedFont(), "key A\n" + c.keys + "key Esc\nkey j\n");
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 5; ++col) {
        const bool set = (c.rows[static_cast<size_t>(r)] >> col) & 1;
        EXPECT_EQ(finalScreen.At(CellX('A') + col, CellY('A') + r), set ? 15 : 237) << "row " << r << " column " << col;
      }
    }
  }
}

}  // namespace
