#pragma once
// The VGA adapter and the video BIOS: modes 03h, 01h (text), 12h (640x480x16,
// planar) and 13h (320x200x256, linear), the A000h segment, map mask, DAC,
// attribute palette, character generator and the BIOS text services.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace machine {

// The video modes the PC knows, by their BIOS numbers.
inline constexpr int kMode40x25Text = 0x01;    // 0x00 too, the same without colour burst
inline constexpr int kMode80x25Text = 0x03;    // 0x02 too, likewise
inline constexpr int kMode640x480x16 = 0x12;   // four planes
inline constexpr int kMode320x200x256 = 0x13;  // one byte a pixel
// The text modes: 0x00 to 0x03.
bool IsTextMode(int mode);

struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // low nibble foreground, bits 4..6 background
};

struct Vga {
  int mode = kMode80x25Text;
  // Segment A000h. Mode 13h uses planes[0] as its linear 64 KiB; mode 12h
  // uses all four planes, pixel (x, y) is bit 7 - x % 8 of byte 80 y + x / 8.
  std::array<std::array<uint8_t, 65536>, 4> planes{};
  uint8_t seqIndex = 0;
  uint8_t mapMask = 0x0F;  // sequencer register 2
  uint8_t dacWriteIndex = 0;
  int dacComponent = 0;                           // 0 R, 1 G, 2 B
  std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit components
  std::array<uint8_t, 16> attribute{};            // pixel value -> DAC index (modes 03h, 01h, 12h)
  int charHeight = 16;                            // 1..32
  std::vector<uint8_t> charGen;                   // 256 * charHeight bytes, bit 7 leftmost
  int textCols = 80;
  int textRows = 25;                 // 400 / charHeight
  std::vector<TextCell> cells;       // textCols * textRows, row by row
  int cursorRow = 0, cursorCol = 0;  // 0-based, BIOS view
  bool cursorVisible = true;
};

Vga& GetVga();

// BIOS 00h: one of the modes above (or 0x00, 0x02). Any other number is
// ignored. Clears memory, loads the default DAC, attribute
// palette and ROM 8x16 font (8x8 for the graphics modes' BIOS text).
void SetVideoMode(int mode);
// BIOS 0Fh: the current mode number.
int GetVideoMode();

// Mode 13h linear frame buffer (planes[0]), 65536 bytes.
uint8_t* SegmentA000();
// A byte write at A000h:offset in mode 12h: reaches every plane in the map mask.
void PlanarWrite(uint16_t offset, uint8_t value);
// The four-plane value 0..15 of pixel (x, y) in mode 12h.
int PlanarPixel(int x, int y);

// OUT to an I/O port: 3C4h/3C5h (map mask), 3C8h/3C9h (DAC); others ignored.
void PortOut(uint16_t port, uint8_t value);

// BIOS 13h/01h: write `text` at 0-based row/col on page 0 with attribute
// `attr`, cursor moved behind it. BEL (7) is not drawn, BS (8) moves back
// one column, LF (10) moves down a row (scrolling at the bottom), CR (13)
// goes to column 0. In graphics modes the ROM 8x8 glyph is drawn, set pixels
// in colour `attr`, clear pixels in 0.
void BiosWriteString(int row, int col, uint8_t attr, std::string_view text);

// BIOS 11h/10h: load `count` glyphs of `bytesPerChar` rows starting at code
// `first` into block `block`. Block 0 with 1..32 rows replaces the visible
// set, and the row count becomes 400 / bytesPerChar. Other blocks and a row
// count of 0 or above 32 change nothing visible.
void BiosLoadCharSet(const uint8_t* data, int bytesPerChar, int block, int count, int first);

// The ROM fonts, code page 437: 256 * 8 and 256 * 16 bytes.
const uint8_t* RomFont8x8();
const uint8_t* RomFont8x16();

// Default 256-colour VGA palette (6-bit components): 16 EGA colours, 16
// greys, 9 hue wheels of 24 colours, 8 black. Mode 13h loads it.
const std::array<std::array<uint8_t, 3>, 256>& DefaultDac();
// The DAC a mode set loads. The 16-colour modes (text, 12h) get the 64 EGA
// colours in registers 0..63 (bits 0..2 blue, green, red at 42, bits 3..5 at
// 21), which the default attribute palette 0..5, 20, 7, 56..63 picks from;
// registers 64..255 as in DefaultDac().
const std::array<std::array<uint8_t, 3>, 256>& DefaultDacForMode(int mode);

}  // namespace machine
