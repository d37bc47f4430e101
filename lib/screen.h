#pragma once
// Screen modes and drawing primitives on the 320x200x256 frame buffer.
// Procedures that change their caller's variables take non-const references;
// the const-reference overloads serve callers that pass constants.

void SetScreen(int mode);          // 0: 80x25 text, 13: 320x200x256
void ClearScreen(int colour);
void PutPixel(int x, int y, int colour);
void DrawBox(int& x1, int& y1, int& x2, int& y2, int colour, int fillColour);
void DrawBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour, int fillColour);
void FillBox(int& x1, int& y1, int& x2, int& y2, int colour);
void FillBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour);
