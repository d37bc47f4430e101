// A real-time host's memory of the last picture it looked at.
#include "hosts/picture_watch.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace machine::hostpicture {

// Walks the state in a fixed order, each block compared with the bytes at offset_ in seen_, after
// which offset_ moves past it. The blocks after the palettes depend on the mode; a mode change
// already differs in the header, which marks every row.
bool PictureWatch::Changed(const Vga& v) {
  changed_ = false;
  offset_ = 0;
  const int header[] = {v.mode, v.textCols, v.textRows, v.charHeight};
  Take(header, sizeof header);
  TakeCursor(v);
  Take(v.dac.data(), sizeof v.dac);
  Take(v.attribute.data(), sizeof v.attribute);
  if (v.mode == kMode320x200x256) {
    Take(v.planes[0].data(), 320 * 200, 320);
  } else if (v.mode == kMode640x480x16) {
    for (const auto& plane : v.planes) Take(plane.data(), 80 * 480, 80);
  } else {
    // One text row of cells makes charHeight pixel rows: at a height of 16, a change in text row 3
    // marks pixel rows 48..63.
    Take(v.cells.data(), v.cells.size() * sizeof(TextCell), size_t(v.textCols) * sizeof(TextCell), v.charHeight);
    Take(v.charGen.data(), v.charGen.size());
  }
  // Take only lets seen_ grow, so bytes left by a mode with more data are cut off here.
  if (offset_ != seen_.size()) {
    seen_.resize(offset_);
    changed_ = true;
    MarkRows(0, std::numeric_limits<int>::max());
  }
  return changed_;
}

// Kept apart from Take, which without rowBytes would mark the whole picture for each cursor move.
void PictureWatch::TakeCursor(const Vga& v) {
  const int now[] = {v.cursorVisible, v.cursorRow, v.cursorCol};
  if (seen_.size() < offset_ + sizeof now) {
    Take(now, sizeof now);
    return;
  }
  int before[3];
  std::memcpy(before, seen_.data() + offset_, sizeof before);
  if (std::memcmp(before, now, sizeof now) != 0) {
    changed_ = true;
    for (const int row : {before[1], now[1]}) {
      if (row >= 0 && row < v.textRows) MarkRows(row * v.charHeight, row * v.charHeight + v.charHeight - 1);
    }
    std::memcpy(seen_.data() + offset_, now, sizeof now);
  }
  offset_ += sizeof now;
}

void PictureWatch::TakeChangedRows(int& first, int& last) {
  first = firstRow_;
  last = lastRow_;
  firstRow_ = 1;
  lastRow_ = 0;
}

// Keeps one span that covers all marks: 10..20 and then 100..110 give 10..110.
void PictureWatch::MarkRows(int first, int last) {
  if (firstRow_ > lastRow_) {
    firstRow_ = first;
    lastRow_ = last;
  } else {
    firstRow_ = std::min(firstRow_, first);
    lastRow_ = std::max(lastRow_, last);
  }
}

void PictureWatch::Take(const void* data, size_t size, size_t rowBytes, int pixelRows) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint8_t* seen = nullptr;
  if (seen_.size() < offset_ + size) {
    seen_.resize(offset_ + size);
    seen = seen_.data() + offset_;
    std::memcpy(seen, bytes, size);
    changed_ = true;
    MarkRows(0, std::numeric_limits<int>::max());
  } else if (seen = seen_.data() + offset_; std::memcmp(seen, bytes, size) != 0) {
    changed_ = true;
    if (rowBytes == 0) {
      MarkRows(0, std::numeric_limits<int>::max());
    } else {
      // The changed span, found a block at a time from either end.
      size_t first = 0;
      while (size - first > 64 && std::memcmp(bytes + first, seen + first, 64) == 0) first += 64;
      first = size_t(std::mismatch(bytes + first, bytes + size, seen + first).first - bytes);
      size_t last = size;
      while (last - first > 64 && std::memcmp(bytes + last - 64, seen + last - 64, 64) == 0) last -= 64;
      while (last > first && bytes[last - 1] == seen[last - 1]) --last;
      // `last` is one past the final changed byte. With 80 bytes a row, changed bytes 200..399
      // give rows 200 / 80 = 2 to 399 / 80 = 4.
      MarkRows(int(first / rowBytes) * pixelRows, int((last - 1) / rowBytes) * pixelRows + pixelRows - 1);
    }
    std::memcpy(seen, bytes, size);
  }
  offset_ += size;
}

}  // namespace machine::hostpicture
