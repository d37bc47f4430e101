#pragma once
// Text rendering into the 320x200 frame buffer: only set glyph pixels are written.
#include <string>

void DrawText(int x, int y, int colour, const std::string& text, const std::string& font);      // fixed width
void DrawTextProp(int x, int y, int colour, const std::string& text, const std::string& font);  // GL2
