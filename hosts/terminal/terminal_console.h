#pragma once
// A Linux virtual console as the terminal: its font can be replaced by the
// PC's character generator and later put back as it was.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace machine::terminal {

// 256 glyphs of `height` rows (one byte a row, bit 7 leftmost) in the
// console's layout: 32 bytes per glyph, rows below `height` empty.
std::vector<uint8_t> ConsoleGlyphs(const std::vector<uint8_t>& charGen, int height);

// Code point -> glyph position of a code page 437 font, as the console needs
// it to find the glyph of each character the terminal host writes.
std::vector<std::pair<char32_t, uint8_t>> Cp437UnicodeMap();

class VirtualConsole {
 public:
  // The console behind /dev/tty, or nullptr when that is no virtual console.
  static std::unique_ptr<VirtualConsole> Open();
  ~VirtualConsole();

  // Loads 256 glyphs of `height` rows (1..32) as the console font; the
  // first load remembers the font and Unicode map found.
  bool LoadFont(const std::vector<uint8_t>& charGen, int height);
  // Puts back what the first load found; nothing when nothing was loaded.
  // Only system calls on data prepared by the first load: safe in a signal
  // handler.
  void RestoreFont();

 private:
  explicit VirtualConsole(int fd) : fd_(fd) {}
  bool SaveFont();

  int fd_;
  bool saved_ = false, loaded_ = false;
  unsigned savedWidth_ = 0, savedHeight_ = 0, savedCount_ = 0;
  std::vector<uint8_t> savedData_;
  std::vector<std::pair<uint16_t, uint16_t>> savedMap_;  // unicode, position
  std::vector<uint8_t> restoreMap_;                      // savedMap_ as the kernel's unipair records
};

}  // namespace machine::terminal
