#include "machine/planar_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace machine::planar;

// Every way this processor has, on busy planes, against the plain reading of
// the bits; rows 3..477 into memory with a wider pitch, whose padding and
// the rows around stay untouched.
TEST(PlanarPixelsTest, EveryWayReadsTheBitsAndWritesOnlyItsRows) {
  std::array<std::vector<uint8_t>, 4> bytes;
  for (size_t p = 0; p < 4; ++p) {
    bytes[p].resize(80 * 480);
    for (size_t i = 0; i < bytes[p].size(); ++i) bytes[p][i] = uint8_t((i * 2654435761u) >> (8 * p));
  }
  const Planes planes = {bytes[0].data(), bytes[1].data(), bytes[2].data(), bytes[3].data()};
  Colours colours;
  for (uint32_t i = 0; i < 16; ++i) colours[i] = 0x010203u * i ^ 0x00A05F30u ^ (i << 20);  // 16 distinct, every channel varies
  const int first = 3, last = 477, pitch = 640 + 5;
  const uint32_t fill = 0xDEADBEEF;
  ASSERT_FALSE(Ways().empty());
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    std::vector<uint32_t> out(size_t(pitch) * 480, fill);
    way.convert(colours, planes, first, last, out.data() + size_t(first) * pitch, pitch);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < pitch; ++x) {
        uint32_t want = fill;
        if (y >= first && y <= last && x < 640) {
          size_t colour = 0;
          for (size_t p = 0; p < 4; ++p) colour |= size_t((bytes[p][size_t(y) * 80 + size_t(x) / 8] >> (7 - x % 8)) & 1) << p;
          want = colours[colour];
        }
        ASSERT_EQ(out[size_t(y) * pitch + size_t(x)], want) << "x " << x << ", y " << y;
      }
    }
  }
}

}  // namespace
