// The editor's SetScreen: 13 selects the 320x200x256 screen, every other
// value the 80x25 text screen with a cleared console.
#include "lib/editor/editor_lib.h"
#include "machine/console.h"
#include "machine/video.h"

namespace ed {

void SetScreen(int mode) {
  if (mode == 13) {
    machine::SetVideoMode(0x13);
    return;
  }
  machine::SetVideoMode(0x03);
  machine::ResetWindow();
  machine::Cls();
}

}  // namespace ed
