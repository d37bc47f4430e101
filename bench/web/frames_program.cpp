// Changes the picture in every mode and lets the host present each change:
// first a few rows a frame (as programs draw), then the whole picture (a
// palette change, as a fade makes).
#include "bench/web/frames_program.h"

#include <cstring>

#include "machine/console.h"
#include "machine/input.h"
#include "machine/video.h"

namespace {

constexpr int kFramesPerMode = 120;

// Something different in the visible memory of `mode` for frame `n`.
void ChangePicture(int mode, int n) {
  if (mode == 0x13) {
    std::memset(machine::SegmentA000() + (n % 200) * 320, n & 255, 320);
  } else if (mode == 0x12) {
    machine::PortOut(0x3C4, 2);
    machine::PortOut(0x3C5, uint8_t(1 << (n % 4)));
    for (uint16_t i = 0; i < 80; ++i) machine::PlanarWrite(uint16_t((n % 480) * 80 + i), uint8_t(n));
  } else {
    machine::Locate(1 + n % 20, 1);
    machine::Print("Bild " + std::to_string(n) + " ");
  }
}

// Colour 7 of the DAC a little different for frame `n`: every pixel row of
// every mode shows it or could.
void ChangePalette(int n) {
  machine::PortOut(0x3C8, 7);
  for (int i = 0; i < 3; ++i) machine::PortOut(0x3C9, uint8_t(20 + n % 40));
}

// Polls until a frame interval of the host has passed.
void PollAFrame() {
  const float start = machine::Timer();
  while (machine::Timer() - start < 0.02f && machine::Timer() >= start) machine::KeyPoll();
}

}  // namespace

int RunFramesBenchmark() {
  for (int mode : {0x03, 0x01, 0x12, 0x13}) {
    machine::SetVideoMode(mode);
    for (int n = 0; n < kFramesPerMode; ++n) {
      ChangePicture(mode, n);
      PollAFrame();
    }
    for (int n = 0; n < kFramesPerMode; ++n) {
      ChangePalette(n);
      PollAFrame();
    }
  }
  machine::SetVideoMode(0x03);
  machine::PrintLine("Fertig.");
  return 0;
}
