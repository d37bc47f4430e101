#include "machine/render.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(f.rgb[8], 0xFFFF55u);           // first row of the block, in colour 14
  EXPECT_EQ(f.rgb[0], 0x000000u);           // a blank cell in colour 0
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

}  // namespace
