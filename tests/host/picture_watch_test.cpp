// The window host presents only when the picture changed.
#include "machine/host/picture_watch.h"

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/video.h"

namespace {

TEST(WindowWatch, SeesEveryChangeThatShowsAndNothingElse) {
  machine::hostpicture::PictureWatch watch;
  machine::SetVideoMode(0x13);
  machine::Vga& vga = machine::GetVga();
  EXPECT_TRUE(watch.Changed(vga));   // the first look
  EXPECT_FALSE(watch.Changed(vga));  // nothing new

  vga.planes[0][320 * 199 + 319] = 7;  // the last visible pixel
  EXPECT_TRUE(watch.Changed(vga));
  EXPECT_FALSE(watch.Changed(vga));
  vga.planes[0][64000] = 7;  // beyond the visible 320 x 200
  EXPECT_FALSE(watch.Changed(vga));
  vga.planes[1][0] = 7;  // another plane: not shown in mode 13h
  EXPECT_FALSE(watch.Changed(vga));
  vga.dac[7][1] = 1;  // the cross-fade of the viewer changes only the DAC
  EXPECT_TRUE(watch.Changed(vga));

  machine::SetVideoMode(0x12);
  EXPECT_TRUE(watch.Changed(vga));
  EXPECT_FALSE(watch.Changed(vga));
  vga.planes[3][80 * 479 + 79] = 1;
  EXPECT_TRUE(watch.Changed(vga));
  machine::SetAttributePalette(6, 6);
  EXPECT_TRUE(watch.Changed(vga));

  machine::SetVideoMode(0x03);
  EXPECT_TRUE(watch.Changed(vga));
  EXPECT_FALSE(watch.Changed(vga));
  vga.cells[80 * 24 + 79].attr = 0x1F;
  EXPECT_TRUE(watch.Changed(vga));
  vga.cursorCol = 3;
  EXPECT_TRUE(watch.Changed(vga));
  vga.charGen[255 * vga.charHeight] ^= 0x80;  // a loaded character set changes every glyph
  EXPECT_TRUE(watch.Changed(vga));
  machine::SetVideoMode(0x01);  // 40 columns: a smaller grid
  EXPECT_TRUE(watch.Changed(vga));
  EXPECT_FALSE(watch.Changed(vga));
}

}  // namespace
