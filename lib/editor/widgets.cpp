// The editor's panels, buttons and windows: the geometry of the common
// widgets without their texts (the editor writes its texts with PrintAt).
// With an empty text the common widgets draw exactly that geometry.
#include "lib/widgets.h"
#include "lib/editor/editor_lib.h"

namespace ed {

void SetEditorWidgetColors() {
  lightColor = 2;
  faceColor = 0;
  darkColor = 141;
  textColor = 15;
  frameColor = 93;
}

void VMenuWindow(int x1, int y1, int x2, int y2, int bevel) { ::VMenuWindow(x1, y1, x2, y2, bevel, "", ""); }

void VMenuButton(int x1, int y1, int x2, int y2, int bevel) { ::VMenuButton(x1, y1, x2, y2, bevel, "", ""); }

void VMenuTief(int x1, int y1, int x2, int y2, int bevel) { ::VMenuTief(x1, y1, x2, y2, bevel, "", ""); }

}  // namespace ed
