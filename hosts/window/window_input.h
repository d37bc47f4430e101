#pragma once
// The window host's translations, free of any display: SDL key events to
// the PC's key strings (through the translations it shares with the web
// host), typed text and window positions as those shared translations do.
#include <SDL_keycode.h>

#include <cstdint>
#include <string>

#include "hosts/input_translation.h"

namespace machine::window {

using hostinput::Area;
using hostinput::Letterbox;
using hostinput::TextToKeyStrings;
using hostinput::WheelToKeys;
using hostinput::WindowToVirtual;

// SDL mouse button (SDL_BUTTON_LEFT, ...) as its bit in the driver's mask.
int ButtonBit(uint8_t sdlButton);

// Alt+Enter switches between window and full screen.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t mod);

// The key string of a pressed key that types no text of its own: Enter, Esc,
// Backspace, Tab, F1-F12, the cursor block, Ins/Del (also on the keypad with
// Num Lock off), Ctrl+letter. "" for keys that arrive as text (or not at all).
std::string KeyDownToKeyString(SDL_Keycode key, uint16_t mod);

}  // namespace machine::window
