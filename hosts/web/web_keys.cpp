// Browser key names to the PC's key strings.
#include "hosts/web/web_keys.h"

#include <array>
#include <optional>
#include <utility>

namespace machine::web {
namespace {

using hostinput::NamedKey;

// The names of KeyboardEvent.key for keys that type no text. The keypad's
// keys with Num Lock off arrive under the names of the cursor block.
std::optional<NamedKey> Named(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, NamedKey>, 26> kNames = {{
      // clang-format off
      {"Enter", NamedKey::Enter},     {"Escape", NamedKey::Escape},   {"Backspace", NamedKey::Backspace},
      {"Tab", NamedKey::Tab},         {"F1", NamedKey::F1},           {"F2", NamedKey::F2},
      {"F3", NamedKey::F3},           {"F4", NamedKey::F4},           {"F5", NamedKey::F5},
      {"F6", NamedKey::F6},           {"F7", NamedKey::F7},           {"F8", NamedKey::F8},
      {"F9", NamedKey::F9},           {"F10", NamedKey::F10},         {"F11", NamedKey::F11},
      {"F12", NamedKey::F12},         {"Home", NamedKey::Home},       {"ArrowUp", NamedKey::Up},
      {"PageUp", NamedKey::PageUp},   {"ArrowLeft", NamedKey::Left},  {"ArrowRight", NamedKey::Right},
      {"End", NamedKey::End},         {"ArrowDown", NamedKey::Down},  {"PageDown", NamedKey::PageDown},
      {"Insert", NamedKey::Insert},   {"Delete", NamedKey::Delete},
      // clang-format on
  }};
  for (const auto& [name, named] : kNames)
    if (name == key) return named;
  return std::nullopt;
}

// True when `text` is exactly one UTF-8 character: the text a key types.
// Key names ("Shift", "Dead", "Unidentified") are longer.
bool IsOneCharacter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4
                                      : lead >= 0xE0   ? 3
                                                       : 2;
  return text.size() == length;
}

}  // namespace

KeyResult KeyDown(std::string_view key, hostinput::Modifiers mod, bool meta) {
  KeyResult result;
  if (meta) return result;
  if (const auto named = Named(key)) {
    std::string code = hostinput::NamedKeyString(*named, mod);
    if (!code.empty()) result.keys.push_back(std::move(code));
    result.takeFromBrowser = true;
    return result;
  }
  if (!IsOneCharacter(key)) return result;  // a modifier, a dead key, an unknown key
  if (mod.ctrl && !mod.alt) {
    // Ctrl+letter is 1..26; other Ctrl keys type nothing, but the browser
    // does not get them either while the program has the keyboard.
    std::string code = hostinput::CtrlLetterKeyString(key[0], mod);
    if (!code.empty()) result.keys.push_back(std::move(code));
    result.takeFromBrowser = true;
    return result;
  }
  result.keys = hostinput::TextToKeyStrings(key);
  result.takeFromBrowser = true;
  return result;
}

}  // namespace machine::web
