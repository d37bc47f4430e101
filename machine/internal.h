#pragma once
// Hooks between the parts of the emulated PC; not for programs.
#include <cstdint>

namespace machine {
struct Vga;
}

namespace machine::internal {

// Console: back to 7 on 0, whole-screen window, cursor top left.
void ResetConsole();
// Console: the text grid changed (mode set or character set load).
void ConsoleScreenChanged(bool modeSet);

// Mouse and keyboard: empty buffer, pointer hidden at (0, 0), no buttons.
void ResetInput(bool mouseInstalled);

// Close requests: none waiting, none heard.
void ResetCloseRequest();

// DOS files: forget the running directory search.
void ResetDirectorySearch();

// One pixel of the graphics screen: the byte in mode 13h, the four planes in
// mode 12h; off the screen and in text modes nothing.
void PutGraphicsPixel(Vga& v, int x, int y, int colour);
// Draws ROM glyph `code` (8 x height rows) at pixel (x, y) of a graphics mode:
// set pixels in `colour`, clear ones in `background` (-1 leaves them).
void DrawGraphicsGlyph(int x, int y, uint8_t code, const uint8_t* font, int height, int colour,
                       int background);
// Scrolls pixel rows [top, bottom) of the graphics screen up by `rows`, filling with 0.
void ScrollGraphics(int top, int bottom, int rows);

}  // namespace machine::internal
