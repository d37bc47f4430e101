// demo-shapes: the library's boxes, ellipses and lines on one screen; a key
// ends the program.
#include "demos/shapes/demo_shapes.h"

#include "lib/screen.h"
#include "lib/shapes.h"
#include "machine/input.h"

int RunDemoShapes() {
  SetScreen(kScreen320x200);
  ClearScreen(189);
  FillBox(10, 10, 60, 190, 175);
  DrawBox(70, 100, 130, 190, 30, 65);
  DrawCircle(160, 100, 90, 73, 0.0f, 0.0f, 2.0f, 0);  // equal angles: the full ellipse
  FillCircle(120, 50, 40, 12, 0.0f);                  // aspect 0 stands for 0.8
  FillCircle(120, 50, 40, 15, 0.5f);
  DrawLine(310, 10, 310, 190, 60, 0);  // step 0 counts as 1
  DrawLine(310, 10, 160, 100, 62, 2);
  DrawLine(310, 190, 160, 100, 64, 4);

  machine::KeyWait();
  SetScreen(kScreenText);
  return 0;
}
