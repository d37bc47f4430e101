#pragma once
// Mouse and keyboard input. Program-wide state, one copy per program.
#include <string>

extern int mousePresent;
extern int mouseX;
extern int mouseY;

void ResetInputState();   // all input state back to its start values
void MouseStartup();      // driver reset; stores the result in mousePresent
void MouseShow();
void MouseHide();
int MouseStatus();        // button mask; sets mouseX, mouseY for the current mode
void MouseWaitRelease();
void WaitInput(std::string& key, int& buttons, int& repeat);
