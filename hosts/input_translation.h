#pragma once
// What the real-time hosts (window, web) translate alike, free of any
// toolkit: named keys, typed text and the wheel to the PC's key strings, and positions
// on the host's screen area to the mouse driver's virtual coordinates
// through the letterboxed 4:3 picture.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace machine::hostinput {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 area that fits into `width` x `height`, centred (bars
// left and right, or above and below).
Area Letterbox(int width, int height);

// A position (pixels from the top left of the host's screen area) as the
// mouse driver's virtual coordinates 0..maxX, 0..maxY of the picture in
// `area`; positions outside the picture are clamped to its edge.
void WindowToVirtual(const Area& area, int maxX, int maxY, int px, int py, int& vx, int& vy);

// Keys that type no text of their own. The keypad's keys count as named
// keys only while Num Lock is off; with it, their digits arrive as text.
enum class NamedKey {
  // clang-format off
  Enter, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  Keypad7, Keypad8, Keypad9, Keypad4, Keypad6, Keypad1, Keypad2, Keypad3, Keypad0, KeypadPeriod,
  // clang-format on
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The key string of a named key: Enter 13, Esc 27, Backspace 8, Tab 9
// (Shift+Tab 0+15), the others 0 + scan code. "" for a keypad key with
// Num Lock on.
std::string NamedKeyString(NamedKey key, Modifiers mod);

// Ctrl+letter (a-z or A-Z) as the codes 1..26; "" for anything else,
// including Ctrl+Alt, which is AltGr on some systems and types text.
std::string CtrlLetterKeyString(char letter, Modifiers mod);

// The mouse wheel as cursor keys: each whole notch away from the person is
// Up, each towards them Down. Fractions (touchpads, smooth wheels) add up
// until they make a notch.
class WheelToKeys {
 public:
  // Keys for a turn of `notches` (positive: away from the person).
  std::vector<std::string> Turn(float notches);

 private:
  float remainder_ = 0;
};

// Typed text (UTF-8) as one key string per character, in CP437; characters
// that CP437 cannot show, and control characters, are dropped.
std::vector<std::string> TextToKeyStrings(std::string_view utf8);

}  // namespace machine::hostinput
