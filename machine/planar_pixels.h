#pragma once
// Mode 12h's pixels to 0x00RRGGBB: four bit planes of 80 bytes a row, bit 7
// of a byte the leftmost of its eight pixels, plane p bit p of the colour
// number, which picks one of 16 colours. There are several ways of doing it;
// which of them runs depends on the processor.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace machine::planar {

using Colours = std::array<uint32_t, 16>;
using Planes = std::array<const uint8_t*, 4>;  // row 0 of each plane

// Rows first..last: row `first` at `out`, each next row `pitch` pixels further on.
using Converter = void (*)(const Colours& colours, const Planes& planes, int first, int last, uint32_t* out,
                           size_t pitch);

struct Way {
  const char* name;
  Converter convert;
};

// Every way this processor can run, the fastest first.
const std::vector<Way>& Ways();

}  // namespace machine::planar
