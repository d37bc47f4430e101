#pragma once
// Mouse and keyboard input. Program-wide state, one copy per program.
#include <string>

extern int mousePresent;
extern int mouseX;
extern int mouseY;

void ResetInputState();  // all input state back to its start values
void MouseStartup();     // driver reset; stores the result in mousePresent
void MouseShow();
void MouseHide();
int MouseStatus();  // button mask; sets mouseX, mouseY for the current mode
void MouseWaitRelease();
void WaitInput(std::string& key, int& buttons, int& repeat);

// The driver's status (function 03h); its button mask is remembered for
// WaitForButtonRelease. Shared by the common and the editor's procedures.
void ReadMouseDriver(int& buttons, int& cx, int& dx);
// Polls the driver until no button is down. No poll before the first test:
// the caller has just read the buttons.
void WaitForButtonRelease();
void ForgetMouseButtons();  // as if no button had ever been down
