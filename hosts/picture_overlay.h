#pragma once
// What the real-time hosts (window, web) draw on top of the PC's picture, in
// their copy of it (never in video memory): the mouse pointer and the text cursor.
#include "machine/render.h"
#include "machine/video.h"

namespace machine::hostpicture {

// The frame pixel that the virtual position (vx, vy) points at, for a frame
// of the current mode and the driver's range 0..maxX, 0..maxY.
void VirtualToFrame(const Frame& frame, int maxX, int maxY, int vx, int vy, int& fx, int& fy);

// The classic arrow, its tip at frame pixel (x, y): black outline, white
// inside, clipped at the frame's edges.
void DrawPointer(Frame& frame, int x, int y);

// The text cursor as the VGA draws it: two scan lines near the bottom of the
// cursor's cell, in that cell's foreground colour. Text modes only; nothing
// when the cursor is off or outside the screen.
void DrawTextCursor(Frame& frame, const Vga& vga, PixelOrder order = PixelOrder::Xrgb);

}  // namespace machine::hostpicture
