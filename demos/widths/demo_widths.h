#pragma once
// demo-widths: a fixed-width and a variable-width font side by side.

int RunDemoWidths();
