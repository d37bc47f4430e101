// The VGA adapter and the video BIOS services the programs use.
#include "machine/video.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "machine/host.h"
#include "machine/input.h"
#include "machine/internal.h"

namespace machine::rom {
// Keeps one adapter state for the whole program and changes it the way register writes and video
// BIOS calls would. SetVideoMode resets memory, registers, palettes, font and text grid together,
// and the other functions work on what it left behind. BIOS text goes into the cell array in text
// modes; in graphics modes it goes through DrawGraphicsGlyph and PutGraphicsPixel into the planes.
// Two rules tie the state together: cells holds textCols * textRows entries, and charGen holds 256
// * charHeight bytes. Mode sets and font loads also notify the console and the host, after the
// state has been updated.
extern const uint8_t kROM8X8[2048];
extern const uint8_t kROM8X16[4096];
}  // namespace machine::rom

namespace machine {
namespace {

std::array<std::array<uint8_t, 3>, 256> MakeDefaultDac() {
  std::array<std::array<uint8_t, 3>, 256> dac{};
  static constexpr uint8_t kEga[16][3] = {
      {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) dac[i] = {kEga[i][0], kEga[i][1], kEga[i][2]};
  static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) dac[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  // Nine hue wheels of 24 colours: three intensities, each at three
  // saturations. Each row lists the five levels from the low to the high value.
  static constexpr uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}, {0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}, {0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}};
  // Level index of R, G, B along the wheel: blue -> magenta -> red -> yellow -> green -> cyan.
  static constexpr uint8_t kWheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  // Wheel g fills registers 32 + 24 * g onwards. For g = 1, k = 0 that is register 56, with level
  // indexes {0, 0, 4} in row 1, giving {31, 31, 63}. The last one written is 32 + 24 * 8 + 23 =
  // 247.
  for (int g = 0; g < 9; ++g)
    for (int k = 0; k < 24; ++k)
      dac[32 + 24 * g + k] = {kLevels[g][kWheel[k][0]], kLevels[g][kWheel[k][1]],
                              kLevels[g][kWheel[k][2]]};
  return dac;  // 248..255 stay black
}

// Pixel value 6 goes to register 20 because register 6 of the EGA DAC is {42, 42, 0}, a dark
// yellow, while register 20 is the brown {42, 21, 0}. Values 8..15 take 56..63, where all three
// low-intensity bits are set.
constexpr std::array<uint8_t, 16> kDefaultAttribute = {0, 1, 2, 3, 4, 5, 20, 7,
                                                       56, 57, 58, 59, 60, 61, 62, 63};

std::array<std::array<uint8_t, 3>, 256> MakeEgaDac() {
  auto dac = MakeDefaultDac();
  for (int i = 0; i < 64; ++i) {
    auto level = [i](int primary, int secondary) {
      return uint8_t(42 * ((i >> primary) & 1) + 21 * ((i >> secondary) & 1));
    };
    // Register 20 is binary 010100: bit 2 gives red 42, bit 4 gives green 21, and blue stays 0.
    // With both bits of a colour set the sum is 63, the 6-bit maximum.
    dac[size_t(i)] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return dac;
}

// Built on the first call, so it does not depend on the order in which static objects of other
// source files are set up. The starting state is filled in directly, without the notifications a
// mode set sends.
Vga& State() {
  static Vga vga = [] {
    Vga v;
    v.dac = DefaultDacForMode(v.mode);
    v.attribute = kDefaultAttribute;
    v.charGen.assign(rom::kROM8X16, rom::kROM8X16 + 4096);
    v.cells.assign(size_t(v.textCols) * v.textRows, TextCell{});
    return v;
  }();
  return vga;
}

// Text cells the BIOS writes: the grid of the text modes, or of 8x8 glyphs in graphics modes.
void GraphicsGrid(int mode, int& cols, int& rows) {
  // The grid is the picture divided into 8x8 cells: 320 / 8 by 200 / 8, or 640 / 8 by 480 / 8.
  cols = mode == kMode320x200x256 ? 40 : 80;
  rows = mode == kMode320x200x256 ? 25 : 60;
}

void ScrollTextUp(Vga& v) {
  // Source and destination overlap; copying forwards works because each cell moves to a lower
  // address.
  std::move(v.cells.begin() + v.textCols, v.cells.end(), v.cells.begin());
  std::fill(v.cells.end() - v.textCols, v.cells.end(), TextCell{});
}

}  // namespace

bool IsTextMode(int mode) { return mode >= 0 && mode <= 3; }

Vga& GetVga() { return State(); }

const std::array<std::array<uint8_t, 3>, 256>& DefaultDac() {
  static const auto dac = MakeDefaultDac();
  return dac;
}

const std::array<std::array<uint8_t, 3>, 256>& DefaultDacForMode(int mode) {
  static const auto ega = MakeEgaDac();
  return mode == kMode320x200x256 ? DefaultDac() : ega;
}

const uint8_t* RomFont8x8() { return rom::kROM8X8; }
const uint8_t* RomFont8x16() { return rom::kROM8X16; }

void SetVideoMode(int mode) {
  bool text = IsTextMode(mode);
  // An unknown mode number leaves before anything is touched, so the current picture and palette
  // survive.
  if (!text && mode != kMode640x480x16 && mode != kMode320x200x256) return;
  Vga& v = State();
  v.mode = mode;
  for (auto& plane : v.planes) plane.fill(0);
  v.seqIndex = 0;
  v.mapMask = 0x0F;
  v.dacWriteIndex = 0;
  v.dacComponent = 0;
  v.dac = DefaultDacForMode(mode);
  v.attribute = kDefaultAttribute;
  v.charHeight = 16;
  v.charGen.assign(rom::kROM8X16, rom::kROM8X16 + 4096);
  if (text) {
    v.textCols = mode <= 1 ? 40 : 80;
    v.textRows = 25;
  } else {
    GraphicsGrid(mode, v.textCols, v.textRows);
  }
  // Must follow the choice of textCols and textRows, since the array is sized from them.
  v.cells.assign(size_t(v.textCols) * v.textRows, TextCell{});
  v.cursorRow = v.cursorCol = 0;
  v.cursorVisible = true;
  // The notifications come last, so whatever they trigger finds the new mode complete.
  internal::ConsoleScreenChanged(true);
  DropUnseenButtonChanges();
  CurrentHost().ModeChanged();
}

int GetVideoMode() { return State().mode; }

uint8_t* SegmentA000() { return State().planes[0].data(); }

void PlanarWrite(uint16_t offset, uint8_t value) {
  Vga& v = State();
  // With a map mask of 5 the byte reaches planes 0 and 2, and planes 1 and 3 keep theirs. A 16-bit
  // offset cannot leave the 65536-byte plane.
  for (int p = 0; p < 4; ++p)
    if (v.mapMask & (1 << p)) v.planes[p][offset] = value;
}

int PlanarPixel(int x, int y) {
  if (x < 0 || x >= 640 || y < 0 || y >= 480) return 0;
  const Vga& v = State();
  // Pixel (10, 2) is in byte 161, bit 5. Plane p supplies bit p of the result.
  size_t offset = size_t(80 * y + x / 8);
  int bit = 7 - x % 8;
  int value = 0;
  for (int p = 0; p < 4; ++p) value |= ((v.planes[p][offset] >> bit) & 1) << p;
  return value;
}

void PortOut(uint16_t port, uint8_t value) {
  Vga& v = State();
  switch (port) {
    case 0x3C4:
      v.seqIndex = value;
      break;
    case 0x3C5:
      // Data for any other sequencer register is dropped, but the selected index stays.
      if (v.seqIndex == 2) v.mapMask = value & 0x0F;
      break;
    case 0x3C8:
      v.dacWriteIndex = value;
      v.dacComponent = 0;
      break;
    case 0x3C9:
      // Three writes fill one register in the order red, green, blue, and then the index moves on.
      // A write to 3C8h in between starts again at red.
      v.dac[v.dacWriteIndex][v.dacComponent] = value & 0x3F;
      if (++v.dacComponent == 3) {
        v.dacComponent = 0;
        ++v.dacWriteIndex;  // wraps from 255 to 0 like the hardware
      }
      break;
    default:
      break;
  }
}

namespace internal {

// Clips to the picture, so glyphs may hang over an edge, and does nothing in text modes. In mode
// 12h it sets or clears the bit in all four planes regardless of the map mask: colour 5 sets
// planes 0 and 2 and clears 1 and 3.
void PutGraphicsPixel(Vga& v, int x, int y, int colour) {
  if (v.mode == kMode320x200x256) {
    if (x >= 0 && x < 320 && y >= 0 && y < 200) v.planes[0][size_t(320 * y + x)] = uint8_t(colour);
    return;
  }
  if (v.mode != kMode640x480x16 || x < 0 || x >= 640 || y < 0 || y >= 480) return;
  size_t offset = size_t(80 * y + x / 8);
  uint8_t mask = uint8_t(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if (colour & (1 << p))
      v.planes[p][offset] |= mask;
    else
      v.planes[p][offset] &= uint8_t(~mask);
  }
}

// A negative background leaves the pixels under the glyph's clear bits as they are. The font needs
// `height` bytes per glyph, so code 65 at height 8 starts at byte 520.
void DrawGraphicsGlyph(int x, int y, uint8_t code, const uint8_t* font, int height, int colour,
                       int background) {
  Vga& v = State();
  const uint8_t* glyph = font + size_t(code) * height;
  for (int r = 0; r < height; ++r) {
    int py = y + r;
    for (int k = 0; k < 8; ++k) {
      int px = x + k;
      bool set = glyph[r] & (0x80 >> k);
      if (!set && background < 0) continue;
      PutGraphicsPixel(v, px, py, set ? colour : background);
    }
  }
}

// Moves pixel rows top..bottom - 1 up by `rows` and blanks the space at the bottom. For 0, 480, 8
// in mode 12h, 472 rows move and the last 8 are cleared. If `rows` covers the whole range, nothing
// is kept and all of it is cleared. The range itself is not clipped to the picture.
void ScrollGraphics(int top, int bottom, int rows) {
  Vga& v = State();
  if (rows <= 0 || top >= bottom) return;
  int bytesPerRow = v.mode == kMode320x200x256 ? 320 : 80;
  int planes = v.mode == kMode320x200x256 ? 1 : 4;
  for (int p = 0; p < planes; ++p) {
    uint8_t* base = v.planes[p].data();
    int keep = std::max(0, bottom - top - rows);
    std::memmove(base + size_t(top) * bytesPerRow, base + size_t(top + rows) * bytesPerRow,
                 size_t(keep) * bytesPerRow);
    std::memset(base + size_t(top + keep) * bytesPerRow, 0, size_t(bottom - top - keep) * bytesPerRow);
  }
}

}  // namespace internal

void BiosWriteString(int row, int col, uint8_t attr, std::string_view text) {
  Vga& v = State();
  if (row < 0 || row >= v.textRows || col < 0 || col >= v.textCols) return;
  bool textMode = IsTextMode(v.mode);
  // Mode 12h has only 16 colours, while mode 13h uses the whole attribute byte as its colour.
  int colour = v.mode == kMode640x480x16 ? (attr & 15) : attr;
  // Leaves the column alone, as a line feed does. At the bottom the row stays on the last line and
  // the contents scroll instead.
  auto newLine = [&] {
    if (++row < v.textRows) return;
    row = v.textRows - 1;
    if (textMode)
      ScrollTextUp(v);
    else
      internal::ScrollGraphics(0, v.mode == kMode320x200x256 ? 200 : 480, 8);
  };
  for (char ch : text) {
    auto c = static_cast<uint8_t>(ch);
    switch (c) {
      case 7:
        continue;
      case 8:
        if (col > 0) --col;
        continue;
      case 10:
        newLine();
        continue;
      case 13:
        col = 0;
        continue;
      default:
        break;
    }
    if (textMode)
      v.cells[size_t(row) * v.textCols + col] = TextCell{c, attr};
    else
      internal::DrawGraphicsGlyph(8 * col, 8 * row, c, rom::kROM8X8, 8, colour, 0);
    // Wraps as soon as the last column is filled, so a character in the bottom right corner
    // scrolls at once and the cursor always stays within the grid.
    if (++col == v.textCols) {
      col = 0;
      newLine();
    }
  }
  v.cursorRow = row;
  v.cursorCol = col;
}

void BiosLoadCharSet(const uint8_t* data, int bytesPerChar, int block, int count, int first) {
  if (data == nullptr || block != 0 || bytesPerChar < 1 || bytesPerChar > 32) return;
  Vga& v = State();
  // Glyphs that are not loaded keep their rows, cut or padded to the new height.
  std::vector<uint8_t> gen(size_t(256) * bytesPerChar, 0);
  // Going from 16 rows to 14 drops the last two rows of each old glyph; going from 8 to 16 leaves
  // eight blank rows below it.
  int keepRows = std::min(bytesPerChar, v.charHeight);
  for (int c = 0; c < 256; ++c)
    std::copy_n(v.charGen.begin() + ptrdiff_t(c) * v.charHeight, keepRows,
                gen.begin() + ptrdiff_t(c) * bytesPerChar);
  first = std::clamp(first, 0, 256);
  // Codes past 255 are cut off: first 250 with count 10 loads 6 glyphs.
  count = std::clamp(count, 0, 256 - first);
  std::copy_n(data, size_t(count) * bytesPerChar, gen.begin() + ptrdiff_t(first) * bytesPerChar);
  // Replaced only after the copy from `data`, so `data` may point into the current character set.
  v.charGen = std::move(gen);
  v.charHeight = bytesPerChar;
  if (IsTextMode(v.mode)) {
    // The picture stays 400 lines high: 8-row glyphs give 50 text rows, 14-row glyphs give 28.
    // When the count shrinks, the lower rows are lost and the cursor is pulled up to the last one
    // left.
    int rows = 400 / bytesPerChar;
    if (rows != v.textRows) {
      std::vector<TextCell> cells(size_t(v.textCols) * rows, TextCell{});
      size_t kept = size_t(v.textCols) * std::min(rows, v.textRows);
      std::copy_n(v.cells.begin(), kept, cells.begin());
      v.cells = std::move(cells);
      v.textRows = rows;
      v.cursorRow = std::min(v.cursorRow, rows - 1);
    }
    internal::ConsoleScreenChanged(false);
  }
  CurrentHost().CharSetLoaded();
}

}  // namespace machine
