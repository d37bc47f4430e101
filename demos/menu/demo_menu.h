#pragma once
// The widget demonstration: the three widgets in two colour sets.
int RunDemoMenu();
