// 3-D panels, buttons and windows, built from FillBox, DrawBox and PutPixel.
// Where a corner is handed on unchanged, the caller's own variable is passed,
// so reversed corners are exchanged in the caller's variables by DrawBox and
// FillBox; computed corners are passed as temporaries.
#include "lib/widgets.h"

#include "lib/font.h"
#include "lib/screen.h"
#include "lib/text.h"

int lightColor = 15;
int faceColor = 7;
int darkColor = 8;
int textColor = 0;
int frameColor = 0;

void SetDefaultWidgetColors() {
  lightColor = 15;
  faceColor = 7;
  darkColor = 8;
  textColor = 0;
  frameColor = 0;
}

namespace {

constexpr int kNoFill = -1;

// Top edges lit, bottom edges shaded, a face-coloured mitre where they meet.
void RaisedBevel(int x1, int y1, int x2, int y2, int bevel) {
  for (int k = 1; k <= bevel; ++k) {
    FillBox(x1 + k, y1 + k, x2 - k, y1 + k, lightColor);
    FillBox(x1 + k, y2 - k, x2 - k, y2 - k, darkColor);
    PutPixel(x2 - k, y1 + k, faceColor);
    PutPixel(x1 + k, y2 - k, faceColor);
  }
}

// Width of one fixed-width cell: width + spacing.
int CellWidth(const std::string& font) { return FontByte(font, 2) + FontByte(font, 3); }

// Half of the free space, cut toward zero (-2.5 gives -2).
int HalfTowardZero(int freeSpace) { return static_cast<int>(freeSpace / 2.0); }

// The label of a button or sunken panel, centred in both directions.
void CentredLabel(int x1, int y1, int x2, int y2, const std::string& label, const std::string& font) {
  if (label.empty()) return;
  int length = static_cast<int>(label.size());
  int labelX = x1 + 1 + HalfTowardZero((x2 - x1) - length * CellWidth(font));
  int labelY = y1 + 1 + HalfTowardZero((y2 - y1) - FontByte(font, 1) - 1);
  DrawText(labelX, labelY, textColor, label, font);
}

}  // namespace

void VMenuWindow(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& title, const std::string& font) {
  DrawBox(x1, y1, x2, y2, frameColor, faceColor);
  FillBox(x1 + 1, y1 + 2, x1 + bevel, y2 - 2, lightColor);
  FillBox(x2 - bevel, y1 + 2, x2 - 1, y2 - 2, darkColor);
  RaisedBevel(x1, y1, x2, y2, bevel);
  if (title.empty() || font.empty()) return;

  int length = static_cast<int>(title.size());
  int titleX = x1 + 1 + ((x2 - x1) - length * CellWidth(font)) / 2;
  DrawText(titleX, y1 + bevel + 2, textColor, title, font);

  // Etched rule under the title: a dark row over a light one.
  int ruleY = y1 + FontByte(font, 1) + bevel + 3;
  FillBox(x1 + bevel, ruleY, x2 - bevel, ruleY, darkColor);
  FillBox(x1 + bevel, ruleY + 1, x2 - bevel, ruleY + 1, lightColor);
  PutPixel(x1 + bevel, ruleY, faceColor);
  PutPixel(x2 - bevel, ruleY + 1, faceColor);
}

void VMenuWindow(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
                 const std::string& title, const std::string& font) {
  int left = x1, top = y1, right = x2, bottom = y2, edge = bevel;
  VMenuWindow(left, top, right, bottom, edge, title, font);
}

void VMenuButton(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& label, const std::string& font) {
  // Two overlapping outlines leave a frame with the four corner pixels cut.
  int innerLeft = x1 + 1, innerRight = x2 - 1;
  DrawBox(innerLeft, y1, innerRight, y2, frameColor, kNoFill);
  int innerTop = y1 + 1, innerBottom = y2 - 1;
  DrawBox(x1, innerTop, x2, innerBottom, frameColor, kNoFill);
  FillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, faceColor);
  FillBox(x1 + 1, y1 + 2, x1 + bevel, y2 - 2, lightColor);
  FillBox(x2 - bevel, y1 + 2, x2 - 1, y2 - 2, darkColor);
  RaisedBevel(x1, y1, x2, y2, bevel);
  CentredLabel(x1, y1, x2, y2, label, font);
}

void VMenuButton(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
                 const std::string& label, const std::string& font) {
  int left = x1, top = y1, right = x2, bottom = y2, edge = bevel;
  VMenuButton(left, top, right, bottom, edge, label, font);
}

void VMenuTief(int& x1, int& y1, int& x2, int& y2, int& bevel, const std::string& label, const std::string& font) {
  // Shaded left, lit right; both start below y1 and end above y2.
  int leftEdgeRight = x1 + bevel - 1, edgeTop = y1 + 1, edgeBottom = y2 - 1;
  FillBox(x1, edgeTop, leftEdgeRight, edgeBottom, darkColor);
  int rightEdgeLeft = x2 - bevel + 1;
  edgeTop = y1 + 1;
  edgeBottom = y2 - 1;
  FillBox(rightEdgeLeft, edgeTop, x2, edgeBottom, lightColor);
  for (int k = 1; k <= bevel; ++k) {
    FillBox(x1 + k, y1 + k - 1, x2 - k, y1 + k - 1, darkColor);
    FillBox(x1 + k, y2 - k + 1, x2 - k, y2 - k + 1, lightColor);
    PutPixel(x2 - k, y1 + k, faceColor);
    PutPixel(x1 + k, y2 - k, faceColor);
  }
  DrawBox(x1 + bevel, y1 + bevel, x2 - bevel, y2 - bevel, frameColor, faceColor);
  CentredLabel(x1, y1, x2, y2, label, font);
}

void VMenuTief(const int& x1, const int& y1, const int& x2, const int& y2, const int& bevel,
               const std::string& label, const std::string& font) {
  int left = x1, top = y1, right = x2, bottom = y2, edge = bevel;
  VMenuTief(left, top, right, bottom, edge, label, font);
}
