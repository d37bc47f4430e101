#pragma once
// The text console that DOS programs print through, and the 640x480 graphics
// console. Positions are 1-based and count from the text window's top-left.
#include <string>
#include <string_view>

namespace machine {

void Cls();                     // clears the window, cursor to its top left
void Locate(int row, int col);  // 0 keeps that coordinate
void ShowCursor(bool on);
void Color(int foreground, int background = -1);  // fg 0..15, bg 0..7; -1 keeps
int CursorRow();                                  // window-relative, 1-based
int CursorCol();
int ForegroundColor();
int BackgroundColor();

// Print without line feed. A string that does not fit into the rest of the
// row but fits into a whole row starts on the next row; longer strings wrap.
void Print(std::string_view cp437);
// Print, then a line feed (scrolls inside the window at its last row).
void PrintLine(std::string_view cp437 = {});
// Move to the start of the next print zone (14 columns: 1, 15, 29, ...).
void PrintZone();
// An integer as the console prints it: sign or blank, digits, one blank.
std::string FormatInt(long value);
void PrintInt(long value);

// Text window in screen coordinates (1-based, inclusive); the cursor goes to
// its top left. ResetWindow = the whole screen.
void SetWindow(int top, int bottom, int left, int right);
void ResetWindow();

// 40 or 80 columns: a mode set (01h or 03h).
void SetWidth(int columns);

// Line input with echo: prints the prompt, reads keys until Enter,
// Backspace removes the last character. Returns the line (CP437).
std::string LineInput(std::string_view prompt);

// Prints the names matching a DOS pattern, as a directory listing.
void ListFiles(std::string_view pattern);

// 640x480 graphics console (mode 12h): colour is the four-plane value, set in
// all four planes whatever the map mask. In mode 13h the same calls write the
// palette index into the 320x200 buffer; in text modes they do nothing.
void GraphicsSetPixel(int x, int y, int colour);                    // off-screen points dropped
void GraphicsFillRect(int x1, int y1, int x2, int y2, int colour);  // corners in any order, clipped
// Attribute palette register `index` shows DAC register `dacIndex`.
void SetAttributePalette(int index, int dacIndex);

}  // namespace machine
