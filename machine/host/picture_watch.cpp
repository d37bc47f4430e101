// A real-time host's memory of the last picture it looked at.
#include "machine/host/picture_watch.h"

#include <cstring>

namespace machine::hostpicture {

// Take compares one block at offset_ and moves offset_ on, so the order and sizes of the blocks
// decide where each lies in seen_.
bool PictureWatch::Changed(const Vga& v) {
  changed_ = false;
  offset_ = 0;
  const int header[] = {v.mode, v.textCols, v.textRows, v.charHeight,
                        v.cursorVisible, v.cursorRow, v.cursorCol};
  Take(header, sizeof header);
  Take(v.dac.data(), sizeof v.dac);
  Take(v.attribute.data(), sizeof v.attribute);
  if (v.mode == 0x13) {
    Take(v.planes[0].data(), 320 * 200);
  } else if (v.mode == 0x12) {
    for (const auto& plane : v.planes) Take(plane.data(), 80 * 480);
  } else {
    Take(v.cells.data(), v.cells.size() * sizeof(TextCell));
    Take(v.charGen.data(), v.charGen.size());
  }
  // A shorter picture leaves old bytes at the end; cutting them keeps seen_ as long as the last
  // picture.
  if (offset_ != seen_.size()) {
    seen_.resize(offset_);
    changed_ = true;
  }
  return changed_;
}

void PictureWatch::Take(const void* data, size_t size) {
  // Growth counts as a change by itself, because the added zero bytes could equal the data and
  // memcmp would see no difference.
  if (seen_.size() < offset_ + size) {
    seen_.resize(offset_ + size);
    changed_ = true;
  }
  if (std::memcmp(seen_.data() + offset_, data, size) != 0) {
    std::memcpy(seen_.data() + offset_, data, size);
    changed_ = true;
  }
  offset_ += size;
}

}  // namespace machine::hostpicture
