#pragma once
// The window host's translations, free of any display: SDL key events and
// typed text to the PC's key strings, window positions to the mouse driver's
// virtual coordinates through the letterboxed 4:3 picture area.
#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace machine::window {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 area that fits into a window of `width` x `height`,
// centred (bars left and right, or above and below).
Area Letterbox(int width, int height);

// A window position (pixels from its top left) as the mouse driver's virtual
// coordinates 0..maxX, 0..maxY of the picture in `area`; positions outside
// the picture are clamped to its edge.
void WindowToVirtual(const Area& area, int maxX, int maxY, int px, int py, int& vx, int& vy);

// SDL mouse button (SDL_BUTTON_LEFT, ...) as its bit in the driver's mask.
int ButtonBit(uint8_t sdlButton);

// Alt+Enter switches between window and full screen.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t mod);

// The key string of a pressed key that types no text of its own: Enter, Esc,
// Backspace, Tab, F1-F12, the cursor block, Ins/Del (also on the keypad with
// Num Lock off), Ctrl+letter. "" for keys that arrive as text (or not at all).
std::string KeyDownToKeyString(SDL_Keycode key, uint16_t mod);

// Typed text (SDL_TEXTINPUT, UTF-8) as one key string per character, in
// CP437; characters that CP437 cannot show are dropped.
std::vector<std::string> TextToKeyStrings(std::string_view utf8);

}  // namespace machine::window
