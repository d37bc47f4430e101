// The window host presents only when the picture changed.
#include "hosts/picture_watch.h"

#include <gtest/gtest.h>

#include <limits>

#include "machine/console.h"
#include "machine/render.h"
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

// The rows that changed, and a picture rendered by those rows alone equal to
// one rendered whole.
TEST(WindowWatch, ChangedRowsRenderAsTheWholePicture) {
  machine::hostpicture::PictureWatch watch;
  machine::Vga& vga = machine::GetVga();
  struct Case {
    int mode;
    void (*change)(machine::Vga&);
    int first, last;
  };
  const int all = std::numeric_limits<int>::max();
  const Case cases[] = {
      {0x13, [](machine::Vga& v) { v.planes[0][320 * 7 + 5] = 9; }, 7, 7},
      {0x13, [](machine::Vga& v) { v.planes[0][320 * 2] = 9, v.planes[0][320 * 150 + 319] = 4; }, 2, 150},
      {0x13, [](machine::Vga& v) { v.dac[9][0] = 63; }, 0, all},
      {0x12, [](machine::Vga& v) { v.planes[2][80 * 479 + 79] = 0x81; }, 479, 479},
      {0x12, [](machine::Vga& v) { v.planes[0][80 * 10] = 1, v.planes[3][80 * 12] = 1; }, 10, 12},
      {0x03, [](machine::Vga& v) { v.cells[80 * 3 + 9].ch = 'x'; }, 3 * 16, 3 * 16 + 15},
      {0x03, [](machine::Vga& v) { v.cursorRow = 5; }, 0, 5 * 16 + 15},  // from row 0 to row 5
      {0x03, [](machine::Vga& v) { v.cursorCol = 7; }, 0, 15},
      {0x03, [](machine::Vga& v) { v.cursorRow = 30; }, 0, 15},  // off the screen: only the row it left
      {0x03, [](machine::Vga& v) { v.attribute[1] = 9; }, 0, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", rows " << c.first << ".." << c.last);
    machine::SetVideoMode(c.mode);
    watch.Changed(vga);
    int first, last;
    watch.TakeChangedRows(first, last);
    machine::Frame partial, whole;
    machine::RenderFrame(partial);
    EXPECT_FALSE(watch.Changed(vga));
    watch.TakeChangedRows(first, last);
    EXPECT_GT(first, last);  // nothing changed

    c.change(vga);
    EXPECT_TRUE(watch.Changed(vga));
    EXPECT_FALSE(watch.Changed(vga));  // rows add up until taken
    watch.TakeChangedRows(first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    machine::RenderFrameRows(partial, first, last);
    machine::RenderFrame(whole);
    EXPECT_EQ(partial.rgb, whole.rgb);
  }
}

}  // namespace
