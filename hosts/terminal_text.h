#pragma once
// The text screen as plain lines, as a person reads it after a program ended
// (both the terminal and the window host leave it on standard output).
#include <cstdio>
#include <string>
#include <vector>

#include "machine/video.h"

namespace machine {

// One UTF-8 line per text row, trailing blanks cut, trailing empty rows
// dropped. Empty in graphics modes.
std::vector<std::string> TextScreenLines(const Vga& vga);

// The lines of TextScreenLines, each ended by a line feed.
void WriteTextScreen(const Vga& vga, std::FILE* out);

}  // namespace machine
