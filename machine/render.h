#pragma once
// What the screen shows, as RGB pixels, for every mode: text modes drawn
// from the character generator and the attribute palette, mode 13h through
// the DAC, mode 12h through the attribute registers and the DAC.
#include <cstdint>
#include <vector>

namespace machine {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row (or as the PixelOrder rendered into it)
};

// How a pixel's colour lies in its 32-bit word.
enum class PixelOrder {
  Xrgb,  // 0x00RRGGBB
  Rgba,  // the bytes R, G, B, 255 in memory (0xFFBBGGRR): a canvas's ImageData
};

// A colour 0x00RRGGBB in `order`.
constexpr uint32_t InOrder(uint32_t xrgb, PixelOrder order) {
  if (order == PixelOrder::Xrgb) return xrgb;
  return 0xFF000000u | ((xrgb & 0xFF) << 16) | (xrgb & 0xFF00) | ((xrgb >> 16) & 0xFF);
}

// Text modes: 8 x charHeight pixel cells (640 x 400 for 80x25 at 16 rows,
// 320 x 400 for 40 columns); 320 x 200; 640 x 480. No pointer.
void RenderFrame(Frame& out);

// Only the pixel rows first..last of the picture, when `out` already has the
// current mode's size (the other rows stay as they are); otherwise the whole.
void RenderFrameRows(Frame& out, int first, int last, PixelOrder order = PixelOrder::Xrgb);

// Pixel rows first..last (0 <= first <= last < the picture's height) into
// memory of the caller's: row `first` at `rows`, each next row `pitch`
// pixels further on. Nothing else is written; a window host renders this
// way straight into its texture.
void RenderRowsTo(uint32_t* rows, int pitch, int first, int last, PixelOrder order = PixelOrder::Xrgb);

// The size RenderFrame gives the current mode's picture.
void FrameSize(int& width, int& height);

}  // namespace machine
