// The editor's panels, buttons and windows: the geometry of the common
// widgets without their texts (the editor writes its texts with PrintAt).
#include "lib/editor/editor_lib.h"
#include "lib/screen.h"
#include "lib/widgets.h"

namespace ed {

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

}  // namespace

void SetEditorWidgetColors() {
  lightColor = 2;
  faceColor = 0;
  darkColor = 141;
  textColor = 15;
  frameColor = 93;
}

void VMenuWindow(int x1, int y1, int x2, int y2, int bevel) {
  DrawBox(x1, y1, x2, y2, frameColor, faceColor);
  FillBox(x1 + 1, y1 + 2, x1 + bevel, y2 - 2, lightColor);
  FillBox(x2 - bevel, y1 + 2, x2 - 1, y2 - 2, darkColor);
  RaisedBevel(x1, y1, x2, y2, bevel);
}

void VMenuButton(int x1, int y1, int x2, int y2, int bevel) {
  // Two overlapping outlines leave a frame with the four corner pixels cut.
  DrawBox(x1 + 1, y1, x2 - 1, y2, frameColor, kNoFill);
  DrawBox(x1, y1 + 1, x2, y2 - 1, frameColor, kNoFill);
  FillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, faceColor);
  FillBox(x1 + 1, y1 + 2, x1 + bevel, y2 - 2, lightColor);
  FillBox(x2 - bevel, y1 + 2, x2 - 1, y2 - 2, darkColor);
  RaisedBevel(x1, y1, x2, y2, bevel);
}

void VMenuTief(int x1, int y1, int x2, int y2, int bevel) {
  // Shaded left, lit right; both start below y1 and end above y2.
  FillBox(x1, y1 + 1, x1 + bevel - 1, y2 - 1, darkColor);
  FillBox(x2 - bevel + 1, y1 + 1, x2, y2 - 1, lightColor);
  for (int k = 1; k <= bevel; ++k) {
    FillBox(x1 + k, y1 + k - 1, x2 - k, y1 + k - 1, darkColor);
    FillBox(x1 + k, y2 - k + 1, x2 - k, y2 - k + 1, lightColor);
    PutPixel(x2 - k, y1 + k, faceColor);
    PutPixel(x1 + k, y2 - k, faceColor);
  }
  DrawBox(x1 + bevel, y1 + bevel, x2 - bevel, y2 - bevel, frameColor, faceColor);
}

}  // namespace ed
