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

 private:
  void Take(const void* data, size_t size);

  std::vector<uint8_t> seen_;
  size_t offset_ = 0;
  bool changed_ = false;
};

}  // namespace machine::hostpicture
