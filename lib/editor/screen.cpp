// The editor's SetScreen: kScreen320x200 (13) selects the 320x200x256 screen, every other
// value the 80x25 text screen with a cleared console.
#include "lib/screen.h"
#include "lib/editor/editor_lib.h"
#include "machine/console.h"
#include "machine/video.h"

namespace ed {

void SetScreen(int mode) {
  if (mode == kScreen320x200) {
    machine::SetVideoMode(machine::kMode320x200x256);
    return;
  }
  machine::SetVideoMode(machine::kMode80x25Text);
  machine::ResetWindow();
  machine::Cls();
}

}  // namespace ed
