#include "machine/render.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/console.h"
#include "machine/video.h"
#include "machine_fixture.h"

namespace {

using namespace machine;

class RenderTest : public MachineTest {};

TEST_F(RenderTest, TextCellsThroughCharacterGeneratorAttributeAndDac) {
  BiosWriteString(0, 1, 0x1E, "\xDB");  // full block, yellow on blue
  BiosWriteString(1, 0, 0x06, "\xDB");  // colour 6 shows DAC register 20
  PortOut(0x3C8, 20);
  for (uint8_t c : {63, 0, 32}) PortOut(0x3C9, c);
  Frame f;
  RenderFrame(f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  EXPECT_EQ(f.rgb[8], 0xFFFF55u);             // first row of the block, in colour 14
  EXPECT_EQ(f.rgb[0], 0x000000u);             // a blank cell in colour 0
  EXPECT_EQ(f.rgb[16 * 640 + 3], 0xFF0081u);  // 63, 0, 32 -> 255, 0, 129
  // A glyph row: bit 7 is the leftmost pixel; the background shows through.
  std::vector<uint8_t> glyphs(256 * 8, 0);
  glyphs[8 * 'A'] = 0x81;
  BiosLoadCharSet(glyphs.data(), 8, 0, 256, 0);
  BiosWriteString(0, 0, 0x1F, "A");
  RenderFrame(f);
  EXPECT_EQ(f.height, 400);  // 50 rows of 8
  EXPECT_EQ(f.rgb[0], 0xFFFFFFu);
  EXPECT_EQ(f.rgb[1], 0x0000AAu);
  EXPECT_EQ(f.rgb[7], 0xFFFFFFu);
  SetWidth(40);
  RenderFrame(f);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 400);
}

TEST_F(RenderTest, GraphicsModesThroughTheirPalettes) {
  SetVideoMode(0x13);
  SegmentA000()[320 * 199 + 319] = 40;
  Frame f;
  RenderFrame(f);
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(f.rgb[320 * 199 + 319], 0xFF0000u);
  EXPECT_EQ(f.rgb[0], 0u);

  SetVideoMode(0x12);
  GraphicsSetPixel(1, 0, 6);  // attribute 6 -> DAC 20, brown
  GraphicsSetPixel(639, 479, 9);
  RenderFrame(f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  EXPECT_EQ(f.rgb[1], 0xAA5500u);
  EXPECT_EQ(f.rgb[640 * 479 + 639], 0x5555FFu);
  SetAttributePalette(6, 6);
  RenderFrame(f);
  EXPECT_EQ(f.rgb[1], 0xAAAA00u);
}

// Every 12h pixel of a busy picture, against the plain reading: bit 7 of a
// plane byte is the leftmost of its eight pixels, plane p gives bit p of the
// colour number, which goes through the attribute registers and the DAC.
TEST_F(RenderTest, PlanarPixelsAsTheirBitsSay) {
  SetVideoMode(0x12);
  Vga& vga = GetVga();
  for (size_t i = 0; i < 80 * 480; ++i)
    for (size_t p = 0; p < 4; ++p) vga.planes[p][i] = uint8_t((i * 2654435761u) >> (8 * p));
  for (int i = 0; i < 16; ++i) {
    vga.attribute[size_t(i)] = uint8_t(40 + 3 * i);
    vga.dac[size_t(40 + 3 * i)] = {uint8_t(i * 4), uint8_t(63 - i), uint8_t(i * 37 % 64)};
  }
  Frame f;
  RenderFrame(f);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      int colour = 0;
      for (int p = 0; p < 4; ++p) colour |= ((vga.planes[size_t(p)][size_t(y) * 80 + x / 8] >> (7 - x % 8)) & 1) << p;
      const auto& rgb = vga.dac[vga.attribute[size_t(colour)]];
      const uint32_t want = uint32_t(rgb[0] * 255 / 63) << 16 | uint32_t(rgb[1] * 255 / 63) << 8 | uint32_t(rgb[2] * 255 / 63);
      ASSERT_EQ(f.rgb[size_t(y) * 640 + x], want) << "x " << x << ", y " << y;
    }
  }
}

// Rows rendered into memory with a wider pitch (a locked texture) match the
// whole picture's rows, and nothing outside them is touched: not the padding
// at the end of each row, not the rows around them (a text row cut in two).
TEST_F(RenderTest, RowsIntoPitchedMemoryTouchNothingElse) {
  struct Case {
    int mode, first, last;
  };
  for (const Case c : {Case{0x13, 7, 9}, Case{0x12, 0, 479}, Case{0x12, 10, 12}, Case{0x03, 20, 37}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", rows " << c.first << ".." << c.last);
    SetVideoMode(c.mode);
    Vga& vga = GetVga();
    for (size_t i = 0; i < vga.planes[0].size(); ++i)
      for (int p = 0; p < 4; ++p) vga.planes[size_t(p)][i] = uint8_t(i * (p + 3) + i / 80);
    for (size_t i = 0; i < vga.cells.size(); ++i) vga.cells[i] = {uint8_t(i * 7), uint8_t(i * 13)};
    Frame whole;
    RenderFrame(whole);
    const int pitch = whole.width + 3, rows = c.last - c.first + 1;
    const uint32_t fill = 0xDEADBEEF;
    const int guard = 16;  // rows above and below, as high as a text row
    std::vector<uint32_t> memory(size_t(pitch) * (rows + 2 * guard), fill);
    RenderRowsTo(memory.data() + size_t(guard) * pitch, pitch, c.first, c.last);
    for (int y = -guard; y < rows + guard; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const bool inside = y >= 0 && y < rows && x < whole.width;
        const uint32_t want = inside ? whole.rgb[size_t(c.first + y) * whole.width + x] : fill;
        ASSERT_EQ(memory[size_t(y + guard) * pitch + x], want) << "row " << c.first + y << ", x " << x;
      }
    }
  }
}

// The canvas's byte order: the same picture, each pixel as R, G, B, 255 in
// memory, in every kind of mode.
TEST_F(RenderTest, CanvasOrderIsTheSamePictureByteForByte) {
  for (int mode : {0x03, 0x13, 0x12}) {
    SCOPED_TRACE(mode);
    SetVideoMode(mode);
    BiosWriteString(2, 3, 0x1E, "Glyphra");
    if (mode != 0x03) std::memset(SegmentA000() + 321, 0x5A, 200);
    PortOut(0x3C8, 14);
    for (uint8_t c : {63, 21, 2}) PortOut(0x3C9, c);
    Frame xrgb, rgba;
    RenderFrame(xrgb);
    RenderFrameRows(rgba, 0, xrgb.height - 1, PixelOrder::Rgba);
    ASSERT_EQ(rgba.rgb.size(), xrgb.rgb.size());
    for (size_t i = 0; i < xrgb.rgb.size(); ++i) {
      const uint32_t p = xrgb.rgb[i];
      const uint8_t bytes[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
      ASSERT_EQ(std::memcmp(&rgba.rgb[i], bytes, 4), 0) << "pixel " << i;
    }
  }
}

}  // namespace
