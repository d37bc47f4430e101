#pragma once
// Tells whether what the screen shows changed since the last look, so the
// real-time hosts neither render nor present an unchanged picture again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/video.h"

namespace machine::hostpicture {

class PictureWatch {
 public:
  // Compares everything the picture of the current mode depends on (mode,
  // text grid, cursor, DAC, attribute palette, the visible memory, the
  // character generator) with the last call, and remembers it.
  bool Changed(const Vga& vga);

  // The picture's pixel rows that changed in the calls since the last
  // TakeChangedRows, as first..last (first > last: none; a change of mode,
  // palette or character set: every row; the text cursor: its old and new
  // text rows). Forgets them.
  void TakeChangedRows(int& first, int& last);

 private:
  // A block of what the picture depends on; with `rowBytes` > 0, each
  // `rowBytes` of it make `pixelRows` rows of the picture (a change marks only
  // those), otherwise a change marks every row.
  void Take(const void* data, size_t size, size_t rowBytes = 0, int pixelRows = 1);
  void MarkRows(int first, int last);
  // The text cursor: a move marks the text rows it leaves and enters.
  void TakeCursor(const Vga& v);

  std::vector<uint8_t> seen_;
  size_t offset_ = 0;
  bool changed_ = false;
  int firstRow_ = 1, lastRow_ = 0;
};

}  // namespace machine::hostpicture
