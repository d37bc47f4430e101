#pragma once
// The web host's keyboard: a browser key event (KeyboardEvent.key and its
// modifiers) as the PC's key strings, and whether the page keeps the key
// from the browser (F5 would reload it, Ctrl+letter and Tab act on it).
#include <string>
#include <string_view>
#include <vector>

#include "hosts/input_translation.h"

namespace machine::web {

struct KeyResult {
  std::vector<std::string> keys;  // in order; empty when the key types nothing
  bool takeFromBrowser = false;
};

// `key` is KeyboardEvent.key in UTF-8: a key name ("Enter", "F5",
// "ArrowUp", ...) or the text the key types ("a", "ä", " "). `meta` (the
// Windows or Command key) leaves the key to the browser.
KeyResult KeyDown(std::string_view key, hostinput::Modifiers mod, bool meta);

}  // namespace machine::web
