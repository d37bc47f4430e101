#pragma once
// The file chooser demonstration: pick a file, print its name.
int RunDemoChooser();
