#pragma once
// demo-browse: every font file of the kit, its name and a sample line drawn
// in that font, one below the other on the 640x480 screen.
#include <string>

// Fixed-width font record: bit 7 of each row byte is the leftmost pixel.
void PlotText(int x, int y, int colour, const std::string& text, const std::string& font);
// Variable-width (GL2) font record: bit 0 is the leftmost pixel.
void PlotTextProp(int x, int y, int colour, const std::string& text, const std::string& font);

int RunDemoBrowse();
