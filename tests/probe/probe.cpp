// The hosts' probe program.
#include "tests/probe/probe.h"

#include <cstring>
#include <string>

#include "machine/console.h"
#include "machine/input.h"
#include "machine/video.h"

int RunProbe() {
  // The driver is reset first, as programs do: a reset drops clicks not yet read.
  const bool mouse = machine::MouseReset() != 0;
  machine::SetVideoMode(0x13);
  uint8_t* screen = machine::SegmentA000();
  for (int y = 0; y < 8; ++y) std::memset(screen + 320 * y, 32 + y, 320);
  std::memset(screen + 320 * 100, 15, 320);
  machine::BiosWriteString(12, 17, 14, "Probe");

  const std::string key = machine::KeyWait();
  // A two-byte key is reported as 256 plus its second byte: zero and ";" give 256 + 59 = 315,
  // while "a" gives 97.
  const int code = key.size() == 2 ? 256 + uint8_t(key[1]) : uint8_t(key[0]);

  // Without a mouse driver these stay -1, and the printed line says so.
  int buttons = 0, x = -1, y = -1;
  if (mouse) {
    do machine::MouseGetStatus(buttons, x, y);
    while ((buttons & 1) == 0);
    // The release goes into its own variables, so that x and y keep the place of the press.
    int releasedX, releasedY;
    do machine::MouseGetStatus(buttons, releasedX, releasedY);
    while ((buttons & 1) != 0);
  }

  machine::SetVideoMode(0x03);
  machine::PrintLine("Probe: Taste " + std::to_string(code) + ", Klick " + std::to_string(x) + "," +
                     std::to_string(y) + ", Befehlszeile [" + machine::CommandLine() + "]");
  return 0;
}
