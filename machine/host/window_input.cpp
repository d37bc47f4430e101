// Key and mouse translations of the window host.
#include "machine/host/window_input.h"

#include <SDL_mouse.h>

#include <algorithm>

#include "machine/cp437.h"

namespace machine::window {
namespace {

std::string Extended(int scanCode) { return std::string(1, '\0') + char(scanCode); }

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

Area Letterbox(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Area a;
  if (width * 3 > height * 4) {  // wider than 4:3: bars left and right
    a.h = height;
    a.w = height * 4 / 3;
  } else {
    a.w = width;
    a.h = width * 3 / 4;
  }
  a.x = (width - a.w) / 2;
  a.y = (height - a.h) / 2;
  return a;
}

void WindowToVirtual(const Area& area, int maxX, int maxY, int px, int py, int& vx, int& vy) {
  // Each virtual unit covers an equal share of the area; a window pixel maps
  // by its centre, so the last pixel column reaches maxX exactly.
  const auto map = [](int p, int origin, int size, int max) {
    if (size <= 0) return 0;
    long long v = (2LL * (p - origin) + 1) * (max + 1) / (2LL * size);
    if (p < origin) v = 0;
    return int(std::clamp<long long>(v, 0, max));
  };
  vx = map(px, area.x, area.w, maxX);
  vy = map(py, area.y, area.h, maxY);
}

int ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

bool IsFullScreenToggle(SDL_Keycode key, uint16_t mod) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
}

std::string KeyDownToKeyString(SDL_Keycode key, uint16_t mod) {
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;
  const bool numLock = mod & KMOD_NUM;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? Extended(15) : "\t";
    case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5:
    case SDLK_F6: case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10:
      return Extended(59 + int(key - SDLK_F1));
    case SDLK_F11: return Extended(133);
    case SDLK_F12: return Extended(134);
    case SDLK_HOME: return Extended(71);
    case SDLK_UP: return Extended(72);
    case SDLK_PAGEUP: return Extended(73);
    case SDLK_LEFT: return Extended(75);
    case SDLK_RIGHT: return Extended(77);
    case SDLK_END: return Extended(79);
    case SDLK_DOWN: return Extended(80);
    case SDLK_PAGEDOWN: return Extended(81);
    case SDLK_INSERT: return Extended(82);
    case SDLK_DELETE: return Extended(83);
    default: break;
  }
  if (!numLock) {  // the keypad as a cursor block; with Num Lock its digits come as text
    switch (key) {
      case SDLK_KP_7: return Extended(71);
      case SDLK_KP_8: return Extended(72);
      case SDLK_KP_9: return Extended(73);
      case SDLK_KP_4: return Extended(75);
      case SDLK_KP_6: return Extended(77);
      case SDLK_KP_1: return Extended(79);
      case SDLK_KP_2: return Extended(80);
      case SDLK_KP_3: return Extended(81);
      case SDLK_KP_0: return Extended(82);
      case SDLK_KP_PERIOD: return Extended(83);
      default: break;
    }
  }
  // Ctrl+letter types no text; Ctrl+Alt is AltGr on some systems and types text.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return std::string(1, char(key - SDLK_a + 1));
  return {};
}

std::vector<std::string> TextToKeyStrings(std::string_view utf8) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view one = utf8.substr(i, n);
    i += n;
    std::string code = Cp437(one);
    if (code.size() != 1 || (code == "?" && one != "?")) continue;  // no CP437 form
    if (static_cast<unsigned char>(code[0]) < 32) continue;            // no text of its own
    keys.push_back(code);
  }
  return keys;
}

}  // namespace machine::window
