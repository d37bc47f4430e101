// The web host's keyboard: browser key names and typed characters to the
// PC's key strings, and which keys the page keeps from the browser.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

using machine::hostinput::Modifiers;
using Keys = std::vector<std::string>;

std::string Ext(int scan) { return std::string(1, '\0') + char(scan); }

Modifiers Mods(bool shift, bool ctrl, bool alt) {
  Modifiers m;
  m.shift = shift;
  m.ctrl = ctrl;
  m.alt = alt;
  return m;
}

TEST(WebKeys, KeysBecomeTheKeyStringsAWindowWouldGive) {
  const Modifiers none, shift = Mods(true, false, false), ctrl = Mods(false, true, false),
                        altGr = Mods(false, true, true);
  struct Case {
    const char* key;
    Modifiers mod;
    Keys expected;
    bool taken;
  };
  const Case cases[] = {
      // clang-format off
      {"Enter", none, {"\r"}, true},          {"Escape", none, {"\x1b"}, true},
      {"Backspace", none, {"\b"}, true},      {"Tab", none, {"\t"}, true},
      {"Tab", shift, {Ext(15)}, true},        {"F1", none, {Ext(59)}, true},
      {"F5", none, {Ext(63)}, true},          {"F10", none, {Ext(68)}, true},
      {"F12", none, {Ext(134)}, true},        {"ArrowUp", none, {Ext(72)}, true},
      {"ArrowLeft", none, {Ext(75)}, true},   {"PageDown", none, {Ext(81)}, true},
      {"Home", none, {Ext(71)}, true},        {"Delete", none, {Ext(83)}, true},
      // clang-format on
      // Typed text in code page 437; the German letters as the kit expects them.
      {"a", none, {"a"}, true},
      {"A", shift, {"A"}, true},
      {" ", none, {" "}, true},
      {"\xC3\xA4", none, {"\x84"}, true},  // ä 132
      {"\xC3\xB6", none, {"\x94"}, true},
      {"\xC3\xBC", none, {"\x81"}, true},  // ö 148, ü 129
      {"\xC3\x9F", none, {"\xE1"}, true},  // ß 225
      // Ctrl+letter is 1..26, whatever the case; other Ctrl keys type nothing
      // but stay away from the browser; AltGr (Ctrl+Alt) types its text.
      {"s", ctrl, {"\x13"}, true},
      {"W", Mods(true, true, false), {"\x17"}, true},
      {"1", ctrl, {}, true},
      {"@", altGr, {"@"}, true},
      {"\xE2\x82\xAC", none, {}, true},  // the euro sign: no CP437 form
      // Modifiers alone, dead keys and unknown keys are the browser's.
      {"Shift", shift, {}, false},
      {"Dead", none, {}, false},
      {"Unidentified", none, {}, false},
      {"", none, {}, false},
  };
  for (const Case& c : cases) {
    const machine::web::KeyResult r = machine::web::KeyDown(c.key, c.mod, false);
    EXPECT_EQ(r.keys, c.expected) << "key " << c.key;
    EXPECT_EQ(r.takeFromBrowser, c.taken) << "key " << c.key;
  }
}

TEST(WebKeys, TheMetaKeyLeavesEveryKeyToTheBrowser) {
  for (const char* key : {"r", "F5", "Enter"}) {
    const machine::web::KeyResult r = machine::web::KeyDown(key, Modifiers{}, true);
    EXPECT_TRUE(r.keys.empty()) << key;
    EXPECT_FALSE(r.takeFromBrowser) << key;
  }
}

}  // namespace
