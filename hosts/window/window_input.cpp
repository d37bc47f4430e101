// The window host's SDL keys and buttons, translated as every host does.
#include "hosts/window/window_input.h"

#include <SDL_mouse.h>

#include <optional>

namespace machine::window {
namespace {

using hostinput::NamedKey;

// Gives the keys that have a name of their own, whatever the modifiers. F1 to F12 are mapped by
// distance, which needs both enumerations to run without gaps: F5 lies 4 past SDLK_F1 and becomes
// the value 4 past NamedKey::F1. A key not listed, such as keypad 5, gives nullopt.
std::optional<NamedKey> Named(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return NamedKey::Enter;
    case SDLK_ESCAPE: return NamedKey::Escape;
    case SDLK_BACKSPACE: return NamedKey::Backspace;
    case SDLK_TAB: return NamedKey::Tab;
    // clang-format off
    case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5: case SDLK_F6:
    case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10: case SDLK_F11: case SDLK_F12:
      // clang-format on
      return NamedKey(int(NamedKey::F1) + int(key - SDLK_F1));
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_UP: return NamedKey::Up;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_LEFT: return NamedKey::Left;
    case SDLK_RIGHT: return NamedKey::Right;
    case SDLK_END: return NamedKey::End;
    case SDLK_DOWN: return NamedKey::Down;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    case SDLK_INSERT: return NamedKey::Insert;
    case SDLK_DELETE: return NamedKey::Delete;
    case SDLK_KP_7: return NamedKey::Keypad7;
    case SDLK_KP_8: return NamedKey::Keypad8;
    case SDLK_KP_9: return NamedKey::Keypad9;
    case SDLK_KP_4: return NamedKey::Keypad4;
    case SDLK_KP_6: return NamedKey::Keypad6;
    case SDLK_KP_1: return NamedKey::Keypad1;
    case SDLK_KP_2: return NamedKey::Keypad2;
    case SDLK_KP_3: return NamedKey::Keypad3;
    case SDLK_KP_0: return NamedKey::Keypad0;
    case SDLK_KP_PERIOD: return NamedKey::KeypadPeriod;
    default: return std::nullopt;
  }
}

}  // namespace

// The bits combine into one mask: left and right held together are 1 | 2 = 3. Other buttons give
// 0, which the host takes as nothing to change.
int ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// The host asks this before it translates the key, so a match never reaches the program. With Ctrl
// held as well, the key goes on as an ordinary Enter.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t mod) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
}

std::string KeyDownToKeyString(SDL_Keycode key, uint16_t mod) {
  hostinput::Modifiers m;
  m.shift = mod & KMOD_SHIFT;
  m.ctrl = mod & KMOD_CTRL;
  m.alt = mod & KMOD_ALT;
  m.numLock = mod & KMOD_NUM;
  if (const auto named = Named(key)) return hostinput::NamedKeyString(*named, m);
  // SDL's letter codes are lower-case ASCII even with Shift held (SDLK_c is 99, 'c'), so the cast
  // loses nothing. Plain letters also come as SDL_TEXTINPUT, and a string from here would enter
  // them twice.
  if (key >= SDLK_a && key <= SDLK_z) return hostinput::CtrlLetterKeyString(char(key), m);
  return {};
}

}  // namespace machine::window
