#pragma once
// demo-viewer: a text file on the 640x480 screen in NORM16.FNT, scrolled with
// the cursor keys; jumps cross-fade between two pages held in planes 0 and 1.
#include <string>

// DAC register `index` to (red, green, blue), 6-bit components.
void SetDacColor(int index, int red, int green, int blue);
// `text` from byte column x (0..79) and pixel row y, whole glyph rows written
// into the planes enabled in the map mask.
void DrawPlaneText(int x, int y, const std::string& text, const std::string& font);

// Command line: the file to show (default Beispi08.Bas).
int RunDemoViewer();
