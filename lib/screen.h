#pragma once
// Screen modes and drawing primitives on the 320x200x256 frame buffer.
// Procedures that change their caller's variables take non-const references;
// the const-reference overloads serve callers that pass constants.

// SetScreen's numbers are BASIC's SCREEN numbers, not BIOS modes: 0 is the
// 80x25 text screen (mode 03h), 13 the 320x200x256 one (mode 13h).
inline constexpr int kScreenText = 0;
inline constexpr int kScreen320x200 = 13;

void SetScreen(int mode);  // kScreenText, kScreen320x200; others as BIOS modes
void ClearScreen(int colour);
void PutPixel(int x, int y, int colour);
void DrawBox(int& x1, int& y1, int& x2, int& y2, int colour, int fillColour);
void DrawBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour, int fillColour);
void FillBox(int& x1, int& y1, int& x2, int& y2, int colour);
void FillBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour);
