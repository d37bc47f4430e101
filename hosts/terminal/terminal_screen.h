#pragma once
// The PC's text screen on an ANSI terminal: CP437 as UTF-8, the sixteen text
// colours as ANSI colours, only what changed since the last update.
#include <string>
#include <vector>

#include "machine/video.h"

namespace machine::terminal {

class AnsiScreen {
 public:
  // `boldBright`: bright foregrounds as bold + the base colour (the Linux
  // console), else as the colours 90-97.
  explicit AnsiScreen(bool boldBright = false) : boldBright_(boldBright) {}

  // The bytes that bring the terminal (`rows` x `cols`) from what it shows
  // to the text screen of `vga`; cells outside the terminal are left out.
  // `redraw`: the terminal's contents are unknown (start, resize, resume).
  std::string Update(const Vga& vga, int rows, int cols, bool redraw);

  // The bytes that leave the terminal to the shell: colours reset, cursor
  // shown, on the row below the last one in use.
  std::string Leave(int rows) const;

 private:
  std::string Sgr(uint8_t attr) const;

  bool boldBright_;
  std::vector<TextCell> shown_;
  int cols_ = 0, rows_ = 0;
  int attr_ = -1;                        // the terminal's current colours, -1 unknown
  int cursorRow_ = -1, cursorCol_ = -1;  // shown text cursor, -1 none
  int biosCursorRow_ = 0;
};

}  // namespace machine::terminal
