#pragma once
// F1 on the editor's graphics screens: a window that lists the keys of the
// screen below it. Any key or click closes it, and the screen comes back as
// it was, pixel for pixel.
#include <string>
#include <vector>

namespace ed {

struct KeyHelpLine {
  const char* keys;    // UTF-8
  const char* action;  // UTF-8
};

void ShowKeyHelp(const char* title, const std::vector<KeyHelpLine>& lines);

}  // namespace ed
