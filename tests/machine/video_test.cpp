/*
 * Checks the emulated VGA adapter: mode sets, palettes, port writes, BIOS text output, scrolling
 * and character sets. Tests act through ports and BIOS calls, then look at the registers and
 * memory behind them. GetVga returns a reference to the one live state, so a reference taken early
 * also shows later changes. Tests that attach a local TestHost detach it again before it goes out
 * of scope.
 */
#include "machine/video.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine_fixture.h"
#include "test_host.h"

namespace {

using namespace machine;

class VideoTest : public MachineTest {};

// Gives each kind of state a value that no mode set leaves behind, so that anything the mode set
// forgets shows up. Because of the 8-row character set at the end, the 16-row ROM font has to come
// back as well.
void Dirty(Vga& v) {
  for (auto& plane : v.planes) plane.fill(0x5A);
  for (auto& cell : v.cells) cell = TextCell{'x', 0x1E};
  v.dac[0] = {1, 2, 3};
  v.attribute[6] = 6;
  v.mapMask = 0x01;
  v.cursorRow = 3;
  v.cursorVisible = false;
  uint8_t glyphs[256 * 8] = {0xFF};
  BiosLoadCharSet(glyphs, 8, 0, 256, 0);
}

TEST_F(VideoTest, ModeSetClearsMemoryAndLoadsTheDefaults) {
  // In the graphics modes the rows and columns count cells of 8 by 8 pixels: 640 / 8 = 80 and 480
  // / 8 = 60 in 12h, 40 and 25 in 13h.
  struct Case {
    int mode, cols, rows;
  } cases[] = {{0x00, 40, 25}, {0x01, 40, 25}, {0x02, 80, 25}, {0x03, 80, 25}, {0x12, 80, 60}, {0x13, 40, 25}};
  TestHost host;
  AttachHost(&host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Vga& v = GetVga();
    Dirty(v);
    int before = host.modeChanges;
    SetVideoMode(c.mode);
    EXPECT_EQ(GetVideoMode(), c.mode);
    EXPECT_EQ(host.modeChanges, before + 1);
    for (const auto& plane : v.planes)
      EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(v.textCols, c.cols);
    EXPECT_EQ(v.textRows, c.rows);
    ASSERT_EQ(v.cells.size(), size_t(c.cols * c.rows));
    EXPECT_TRUE(std::all_of(v.cells.begin(), v.cells.end(),
                            [](const TextCell& t) { return t.ch == ' ' && t.attr == 0x07; }));
    EXPECT_EQ(v.dac, DefaultDacForMode(c.mode));
    // Colour numbers are not DAC indexes: 6 goes to register 20, and 8 to 15 go to 56 to 63.
    EXPECT_EQ(v.attribute, (std::array<uint8_t, 16>{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
    EXPECT_EQ(v.charHeight, 16);
    ASSERT_EQ(v.charGen.size(), 4096u);
    EXPECT_EQ(std::memcmp(v.charGen.data(), RomFont8x16(), 4096), 0);
    EXPECT_EQ(v.mapMask, 0x0F);
    EXPECT_EQ(v.cursorRow, 0);
    EXPECT_TRUE(v.cursorVisible);
  }
  SetVideoMode(0x07);  // not a mode of this adapter
  EXPECT_EQ(GetVideoMode(), 0x13);
  AttachHost(nullptr);
}

TEST_F(VideoTest, DefaultDacIsTheBiosPalette) {
  using Rgb = std::array<uint8_t, 3>;
  // Components have six bits, so 63 is full brightness. The samples cover the 16 basic colours,
  // the grey steps from 16, the colour circles from 32 and the black end from 248.
  struct Case {
    int index;
    Rgb rgb;
  } cases[] = {{0, {0, 0, 0}}, {1, {0, 0, 42}}, {6, {42, 21, 0}}, {7, {42, 42, 42}}, {8, {21, 21, 21}}, {14, {63, 63, 21}}, {15, {63, 63, 63}}, {16, {0, 0, 0}}, {23, {24, 24, 24}}, {31, {63, 63, 63}}, {32, {0, 0, 63}}, {36, {63, 0, 63}}, {40, {63, 0, 0}}, {44, {63, 63, 0}}, {48, {0, 63, 0}}, {52, {0, 63, 63}}, {55, {0, 16, 63}}, {56, {31, 31, 63}}, {80, {45, 45, 63}}, {104, {0, 0, 28}}, {141, {24, 28, 14}}, {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}}, {255, {0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(DefaultDac()[size_t(c.index)], c.rgb) << c.index;
}

TEST_F(VideoTest, SixteenColourModesGetTheEgaColours) {
  using Rgb = std::array<uint8_t, 3>;
  // An index below 64 is read as six bits: the low three add 42 to blue, green and red, the next
  // three add 21 in the same order. So 20 = 16 + 4 is red 42 and green 21, the brown that
  // attribute register 6 selects, while 6 is the yellow 42, 42, 0. Register 64 keeps its mode 13h
  // value.
  struct Case {
    int index;
    Rgb rgb;
  } cases[] = {{0, {0, 0, 0}}, {1, {0, 0, 42}}, {6, {42, 42, 0}}, {7, {42, 42, 42}}, {20, {42, 21, 0}}, {56, {21, 21, 21}}, {57, {21, 21, 63}}, {62, {63, 63, 21}}, {63, {63, 63, 63}}, {64, DefaultDac()[64]}, {255, {0, 0, 0}}};
  for (int mode : {0x03, 0x12}) {
    for (const auto& c : cases) EXPECT_EQ(DefaultDacForMode(mode)[size_t(c.index)], c.rgb) << c.index;
  }
  EXPECT_EQ(DefaultDacForMode(0x13), DefaultDac());
}

TEST_F(VideoTest, MapMaskSelectsThePlanesAWriteReaches) {
  SetVideoMode(0x12);
  // Port 3C4h selects a sequencer register, 2 being the map mask, and 3C5h writes it. The
  // selection lasts, so the second mask needs no new one.
  PortOut(0x3C4, 2);
  PortOut(0x3C5, 0x05);  // planes 0 and 2
  // A row has 80 bytes, so this is byte 803, pixels 24 to 31 of row 10.
  PlanarWrite(80 * 10 + 3, 0x81);
  PortOut(0x3C5, 0x02);
  PlanarWrite(80 * 10 + 3, 0x80);
  const Vga& v = GetVga();
  EXPECT_EQ(v.planes[0][803], 0x81);
  EXPECT_EQ(v.planes[1][803], 0x80);
  EXPECT_EQ(v.planes[2][803], 0x81);
  EXPECT_EQ(v.planes[3][803], 0x00);
  // Plane p gives bit p of the colour. Pixel 24 is set in planes 0, 1 and 2, so it is 1 + 2 + 4 =
  // 7; pixel 31 is set in 0 and 2 and gives 5.
  EXPECT_EQ(PlanarPixel(24, 10), 7);  // leftmost pixel of the byte: planes 0, 1, 2
  EXPECT_EQ(PlanarPixel(31, 10), 5);
  EXPECT_EQ(PlanarPixel(25, 10), 0);
  // Another sequencer register leaves the map mask alone.
  PortOut(0x3C4, 4);
  PortOut(0x3C5, 0x0F);
  EXPECT_EQ(v.mapMask, 0x02);
}

TEST_F(VideoTest, DacWritesStepThroughRedGreenBlueAndRegisters) {
  const Vga& v = GetVga();
  PortOut(0x3C8, 10);
  // Three writes fill a register, then the next one follows by itself. Only the low six bits are
  // kept, so 70 is stored as 6.
  for (uint8_t value : {1, 2, 3, 4, 5, 70}) PortOut(0x3C9, value);
  EXPECT_EQ(v.dac[10], (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(v.dac[11], (std::array<uint8_t, 3>{4, 5, 70 & 63}));
  // A new index restarts at red; the last register wraps to 0.
  PortOut(0x3C8, 255);
  // This leaves the next write at green. Unless setting the index goes back to red, the 7 below
  // would land in the wrong component.
  PortOut(0x3C9, 9);
  PortOut(0x3C8, 255);
  for (uint8_t value : {7, 8, 9, 10}) PortOut(0x3C9, value);
  EXPECT_EQ(v.dac[255], (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(v.dac[0][0], 10);
}

TEST_F(VideoTest, WriteStringInMode13hDrawsTheRom8x8Glyph) {
  struct Case {
    int row, col;  // 1-based
    uint8_t ch, attr;
  } cases[] = {{1, 1, 'A', 14}, {24, 40, 0xDB, 200}, {13, 20, 0x01, 1}, {2, 39, 'g', 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.ch));
    SetVideoMode(0x13);
    // The fill value shows that the cell's background is drawn in colour 0 and not left as it was,
    // and that the neighbouring cell is not touched.
    std::memset(SegmentA000(), 99, 64000);
    BiosWriteString(c.row - 1, c.col - 1, c.attr, std::string(1, char(c.ch)));
    const uint8_t* glyph = RomFont8x8() + 8 * c.ch;
    int x0 = 8 * (c.col - 1), y0 = 8 * (c.row - 1);
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k)
        ASSERT_EQ(SegmentA000()[320 * (y0 + r) + x0 + k], (glyph[r] & (0x80 >> k)) ? c.attr : 0) << r << "," << k;
    // Column 40 has no right neighbour: x0 is 312, and 8 more would be the start of the next pixel
    // row.
    if (x0 + 8 < 320) {
      EXPECT_EQ(SegmentA000()[320 * y0 + x0 + 8], 99);  // the next cell is untouched
    }
  }
}

TEST_F(VideoTest, WriteStringInMode12hSetsAllPlanes) {
  SetVideoMode(0x12);
  PortOut(0x3C4, 2);
  PortOut(0x3C5, 0x01);                 // the BIOS ignores the program's map mask
  // Row 2 and column 5, counted from 0, are the pixels from y 16 and x 40. The low half of the
  // attribute, 0x0A, is the colour; the 1 in the high half gives no background here.
  BiosWriteString(2, 5, 0x1A, "\xDB");  // full block, colour 10
  for (int y = 16; y < 24; ++y)
    for (int x = 40; x < 48; ++x) ASSERT_EQ(PlanarPixel(x, y), (RomFont8x8()[8 * 0xDB + y - 16] & (0x80 >> (x - 40))) ? 10 : 0);
  EXPECT_EQ(GetVga().cursorRow, 2);
  EXPECT_EQ(GetVga().cursorCol, 6);
}

// Returns a text row without its trailing blanks. For a blank row the search gives npos, and
// adding 1 wraps that to 0, so the result is empty.
std::string RowText(int row) {
  const Vga& v = GetVga();
  std::string s;
  for (int c = 0; c < v.textCols; ++c) s += char(v.cells[size_t(row * v.textCols + c)].ch);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST_F(VideoTest, WriteStringControlCodesInTextMode) {
  // Control codes move the cursor and erase nothing. A backspace steps back so that C replaces B,
  // and it stops at column 0. After a carriage return Z lands in column 0 while "ab" stays in
  // columns 3 and 4.
  struct Case {
    const char* name;
    int row, col;
    std::string text;
    int endRow, endCol;
    std::string row0, row1;  // screen rows `row` and `row` + 1 afterwards
  } cases[] = {
      {"bell", 0, 0, "A\aB", 0, 2, "AB", ""},
      {"backspace", 0, 0, "AB\bC", 0, 2, "AC", ""},
      {"backspace at column 0", 0, 0, "\bX", 0, 1, "X", ""},
      {"carriage return", 0, 3, "ab\rZ", 0, 1, "Z  ab", ""},
      {"line feed keeps the column", 0, 0, "ab\ncd", 1, 4, "ab", "  cd"},
      {"wrap at the row end", 0, 78, "wxyz", 1, 2, std::string(78, ' ') + "wx", "yz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetVideoMode(0x03);
    BiosWriteString(c.row, c.col, 0x1F, c.text);
    EXPECT_EQ(RowText(c.row), c.row0);
    EXPECT_EQ(RowText(c.row + 1), c.row1);
    EXPECT_EQ(GetVga().cursorRow, c.endRow);
    EXPECT_EQ(GetVga().cursorCol, c.endCol);
  }
  EXPECT_EQ(GetVga().cells[78].attr, 0x1F);
}

TEST_F(VideoTest, LeavingTheLastRowScrollsThePage) {
  BiosWriteString(0, 0, 7, "top");
  // The line feed in row 24 scrolls "bottom" up to row 23, and the carriage return puts "new" at
  // column 0 of the fresh last row.
  BiosWriteString(24, 0, 7, "bottom\n\rnew");
  EXPECT_EQ(RowText(0), "");
  EXPECT_EQ(RowText(23), "bottom");
  EXPECT_EQ(RowText(24), "new");
  EXPECT_EQ(GetVga().cursorRow, 24);
  // The cursor passing the last cell scrolls too, as the BIOS teletype does.
  BiosWriteString(24, 79, 7, "!");
  EXPECT_EQ(RowText(22), "bottom");
  EXPECT_EQ(RowText(23), "new" + std::string(76, ' ') + "!");
  EXPECT_EQ(GetVga().cursorCol, 0);
  // In mode 13h the picture moves up by one 8-pixel row.
  SetVideoMode(0x13);
  SegmentA000()[320 * 8 + 5] = 77;
  BiosWriteString(1, 0, 9, "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(SegmentA000()[5], 77);
  EXPECT_EQ(SegmentA000()[320 * 8 + 5], 0);
}

TEST_F(VideoTest, CharSetLoadSetsHeightAndRows) {
  // The rows are the 400 picture lines divided by the height, rounded down: 400 / 14 gives 28 and
  // 400 / 32 gives 12. Text and attributes already on the screen must survive the change in cell
  // count.
  struct Case {
    int height, rows;
  } cases[] = {{8, 50}, {14, 28}, {16, 25}, {1, 400}, {32, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    SetVideoMode(0x03);
    BiosWriteString(0, 0, 0x4E, "keep");
    TestHost host;
    AttachHost(&host);
    std::vector<uint8_t> glyphs(size_t(256 * c.height));
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = uint8_t(i * 7);
    BiosLoadCharSet(glyphs.data(), c.height, 0, 256, 0);
    AttachHost(nullptr);
    const Vga& v = GetVga();
    EXPECT_EQ(host.charSetLoads, 1);
    EXPECT_EQ(v.charHeight, c.height);
    EXPECT_EQ(v.textRows, c.rows);
    EXPECT_EQ(v.cells.size(), size_t(80 * c.rows));
    EXPECT_EQ(v.charGen, glyphs);
    EXPECT_EQ(RowText(0), "keep");
    EXPECT_EQ(v.cells[0].attr, 0x4E);
  }
}

TEST_F(VideoTest, CharSetLoadHonoursCountAndFirst) {
  uint8_t two[32];
  std::memset(two, 0xAA, sizeof two);
  // Two glyphs of 16 rows take 32 bytes and go to codes 65 and 66. The checks below cover codes 0
  // to 64 and 67, which keep the ROM glyphs.
  BiosLoadCharSet(two, 16, 0, 2, 65);
  const Vga& v = GetVga();
  EXPECT_EQ(v.charGen[65 * 16], 0xAA);
  EXPECT_EQ(v.charGen[66 * 16 + 15], 0xAA);
  EXPECT_EQ(std::memcmp(v.charGen.data() + 67 * 16, RomFont8x16() + 67 * 16, 16), 0);
  EXPECT_EQ(std::memcmp(v.charGen.data(), RomFont8x16(), 65 * 16), 0);
}

TEST_F(VideoTest, CharSetLoadOutsideBlock0Or1To32RowsChangesNothing) {
  struct Case {
    int height, block;
  } cases[] = {{16, 1}, {0, 0}, {33, 0}, {13, 14}};
  // Large enough for 256 glyphs of 33 rows, so that even a load that was wrongly accepted would
  // read inside the buffer.
  std::vector<uint8_t> glyphs(256 * 33, 0xFF);
  TestHost host;
  AttachHost(&host);
  for (const auto& c : cases) {
    BiosLoadCharSet(glyphs.data(), c.height, c.block, 256, 0);
    const Vga& v = GetVga();
    EXPECT_EQ(v.charHeight, 16);
    EXPECT_EQ(v.textRows, 25);
    EXPECT_EQ(std::memcmp(v.charGen.data(), RomFont8x16(), 4096), 0);
  }
  EXPECT_EQ(host.charSetLoads, 0);
  AttachHost(nullptr);
}

// No fixture is needed, because the ROM fonts are read without any machine state.
TEST(RomFonts, EveryCodeButTheBlanksIsDrawn) {
  // Codes whose CP437 form is empty: 0, the space and the no-break space.
  for (int code = 0; code < 256; ++code) {
    bool blank = code == 0 || code == 32 || code == 255;
    bool any8 = false, any16 = false;
    // A code counts as drawn if a single row has a set bit. Its glyph starts at 8 times the code
    // in this font and at 16 times the code in the taller one.
    for (int r = 0; r < 8; ++r) any8 |= machine::RomFont8x8()[8 * code + r] != 0;
    for (int r = 0; r < 16; ++r) any16 |= machine::RomFont8x16()[16 * code + r] != 0;
    EXPECT_EQ(any8, !blank) << code;
    EXPECT_EQ(any16, !blank) << code;
  }
}

}  // namespace
