#pragma once
// demo-shapes: boxes, an ellipse outline, two filled ellipses and three lines.

int RunDemoShapes();
