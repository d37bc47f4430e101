/*
 * Declares line, circle and filled-circle drawing, each in two overloads: the first takes
 * modifiable references and can change the caller's variables, while the second takes const
 * references and therefore also accepts literals and computed values.
 */
#pragma once
// Lines and circles on the 320x200 screen, in floating point.

void DrawLine(int& x1, int& y1, int& x2, int& y2, int& colour, int& step);
void DrawLine(const int& x1, const int& y1, const int& x2, const int& y2, const int& colour, const int& step);
void DrawCircle(int& cx, int& cy, int& radius, int& colour, float& startAngle, float& endAngle, float& aspect, int& step);
void DrawCircle(const int& cx, const int& cy, const int& radius, const int& colour, const float& startAngle,
                const float& endAngle, const float& aspect, const int& step);
void FillCircle(int& cx, int& cy, int& radius, int& colour, float& aspect);
void FillCircle(const int& cx, const int& cy, const int& radius, const int& colour, const float& aspect);
