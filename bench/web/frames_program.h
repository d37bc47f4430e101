#pragma once
// A program for the web host's figures: in each video mode it changes the
// picture and polls until the host has presented it, again and again, so
// the host's count of frames and their cost (Module.glyphraFrames in the
// page) covers every mode. Ends by itself.
int RunFramesBenchmark();
