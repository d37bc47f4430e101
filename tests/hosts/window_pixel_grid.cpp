// Shows a grid of single pixels for the scaling test: in mode 13h, after a
// key the same once more after a band of it was changed and changed back,
// then (after a key) in mode 12h, every pixel (x, y) red where x is odd and green
// where y is odd (yellow where both are, black where neither is). Ends at
// the next key.
#include <cstring>

#include "hosts/boot.h"
#include "machine/input.h"
#include "machine/video.h"

namespace {

void SetColours(machine::Vga& vga) {
  vga.dac[0] = {0, 0, 0};
  vga.dac[1] = {63, 0, 0};
  vga.dac[2] = {0, 63, 0};
  vga.dac[3] = {63, 63, 0};
  for (uint8_t i = 0; i < 4; ++i) vga.attribute[i] = i;
}

int ShowGrids() {
  machine::SetVideoMode(0x13);
  machine::Vga& vga = machine::GetVga();
  SetColours(vga);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) vga.planes[0][size_t(320 * y + x)] = uint8_t((x & 1) | (y & 1) << 1);
  machine::KeyWait();
  // A band of rows changed and changed back, each shown for a moment: the
  // window copies only that band again, twice, and must end as it was.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 320 * 60; i < 320 * 141; ++i) vga.planes[0][i] ^= 1;
    machine::WaitMicroseconds(200000);
  }
  machine::KeyWait();

  machine::SetVideoMode(0x12);
  SetColours(vga);
  for (auto& plane : vga.planes) plane.fill(0);
  for (int y = 0; y < 480; ++y) {
    std::memset(vga.planes[0].data() + 80 * y, 0x55, 80);             // odd columns: bit 0
    if (y & 1) std::memset(vga.planes[1].data() + 80 * y, 0xFF, 80);  // odd rows: bit 1
  }
  machine::KeyWait();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return machine::BootProgram("pixel-grid", argc, argv, ShowGrids); }
