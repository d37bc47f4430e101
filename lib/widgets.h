/*
 * The three kinds of widget share the five colour variables below and read them during each call,
 * so a new colour shows only in what is drawn afterwards.
 */
#pragma once
// 3-D panels, buttons and windows in the program-wide widget colours.
#include <string>

extern int lightColor;
extern int faceColor;
extern int darkColor;
extern int textColor;
extern int frameColor;

void SetDefaultWidgetColors();  // 15, 7, 8, 0, 0

// Modifiable variables select this overload, which may hand back reversed corners exchanged. The
// const overload works on copies and leaves the caller's values alone.
void VMenuWindow(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& title, const std::string& font);
void VMenuWindow(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
                 const std::string& title, const std::string& font);
void VMenuButton(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& label, const std::string& font);
void VMenuButton(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
                 const std::string& label, const std::string& font);
void VMenuTief(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& label, const std::string& font);
void VMenuTief(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
               const std::string& label, const std::string& font);
