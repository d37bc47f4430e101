// Key and pointer translations shared by the window and web hosts.
#include "hosts/input_translation.h"

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"
#include "machine/keys.h"

namespace machine::hostinput {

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
  // Each virtual unit covers an equal share of the area; a pixel maps by its
  // centre, so the last pixel column reaches maxX exactly.
  const auto map = [](int p, int origin, int size, int max) {
    if (size <= 0) return 0;
    long long v = (2LL * (p - origin) + 1) * (max + 1) / (2LL * size);
    if (p < origin) v = 0;
    return int(std::clamp<long long>(v, 0, max));
  };
  vx = map(px, area.x, area.w, maxX);
  vy = map(py, area.y, area.h, maxY);
}

std::string NamedKeyString(NamedKey key, Modifiers mod) {
  switch (key) {
    case NamedKey::Enter: return "\r";
    case NamedKey::Escape: return "\x1b";
    case NamedKey::Backspace: return "\b";
    case NamedKey::Tab: return mod.shift ? ExtendedKey(scan::kShiftTab) : "\t";
    // With Shift the PC's keyboard gives F1-F10 the scan codes 84-93, F11 and F12 135 and 136.
    // clang-format off
    case NamedKey::F1: case NamedKey::F2: case NamedKey::F3: case NamedKey::F4: case NamedKey::F5:
    case NamedKey::F6: case NamedKey::F7: case NamedKey::F8: case NamedKey::F9: case NamedKey::F10:
      // clang-format on
      return ExtendedKey((mod.shift ? scan::kShiftF1 : scan::kF1) + (int(key) - int(NamedKey::F1)));
    case NamedKey::F11: return ExtendedKey(mod.shift ? scan::kShiftF11 : scan::kF11);
    case NamedKey::F12: return ExtendedKey(mod.shift ? scan::kShiftF12 : scan::kF12);
    case NamedKey::Home: return ExtendedKey(scan::kHome);
    case NamedKey::Up: return ExtendedKey(scan::kUp);
    case NamedKey::PageUp: return ExtendedKey(scan::kPgUp);
    case NamedKey::Left: return ExtendedKey(scan::kLeft);
    case NamedKey::Right: return ExtendedKey(scan::kRight);
    case NamedKey::End: return ExtendedKey(scan::kEnd);
    case NamedKey::Down: return ExtendedKey(scan::kDown);
    case NamedKey::PageDown: return ExtendedKey(scan::kPgDn);
    case NamedKey::Insert: return ExtendedKey(scan::kIns);
    case NamedKey::Delete: return ExtendedKey(scan::kDel);
    default: break;
  }
  if (mod.numLock) return {};  // the keypad's digits come as text
  switch (key) {
    case NamedKey::Keypad7: return ExtendedKey(scan::kHome);
    case NamedKey::Keypad8: return ExtendedKey(scan::kUp);
    case NamedKey::Keypad9: return ExtendedKey(scan::kPgUp);
    case NamedKey::Keypad4: return ExtendedKey(scan::kLeft);
    case NamedKey::Keypad6: return ExtendedKey(scan::kRight);
    case NamedKey::Keypad1: return ExtendedKey(scan::kEnd);
    case NamedKey::Keypad2: return ExtendedKey(scan::kDown);
    case NamedKey::Keypad3: return ExtendedKey(scan::kPgDn);
    case NamedKey::Keypad0: return ExtendedKey(scan::kIns);
    case NamedKey::KeypadPeriod: return ExtendedKey(scan::kDel);
    default: return {};
  }
}

std::string CtrlLetterKeyString(char letter, Modifiers mod) {
  if (!mod.ctrl || mod.alt) return {};
  if (letter >= 'a' && letter <= 'z') return std::string(1, char(letter - 'a' + 1));
  if (letter >= 'A' && letter <= 'Z') return std::string(1, char(letter - 'A' + 1));
  return {};
}

std::vector<std::string> WheelToKeys::Turn(float notches) {
  // A wild value (a driver's glitch) scrolls by a screenful at most.
  constexpr int kMostKeys = 25;
  remainder_ = std::clamp(remainder_ + notches, float(-kMostKeys), float(kMostKeys));
  const int whole = int(remainder_);  // towards zero: a fraction waits for more
  remainder_ -= float(whole);
  return std::vector<std::string>(size_t(std::abs(whole)), ExtendedKey(whole > 0 ? scan::kUp : scan::kDown));
}

std::vector<std::string> TextToKeyStrings(std::string_view utf8) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view one = utf8.substr(i, n);
    i += n;
    std::string code = Cp437(one);
    if (code.size() != 1 || (code == "?" && one != "?")) continue;  // no CP437 form
    if (static_cast<unsigned char>(code[0]) < 32) continue;         // no text of its own
    keys.push_back(code);
  }
  return keys;
}

}  // namespace machine::hostinput
