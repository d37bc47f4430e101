#pragma once
// The standard font lookup and the file chooser window.
#include <string>

extern std::string fontDir;       // "", "FONTS\", "..\FONTS\" or "..\"
extern std::string standardFont;  // the record of standard.gl1

void ResetChooserState();
void LoadStandardFont();  // sets fontDir and standardFont

std::string ChooseFile(int& x, int& y, std::string& mask, const std::string& title, const std::string& font);
std::string ChooseFile(const int& x, const int& y, const std::string& mask, const std::string& title,
                       const std::string& font);
