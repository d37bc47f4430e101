// F1 on the editing screen and in the glyph editor: the window of keys, and
// the screen exactly as it was once a key or a click has closed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "tests/editor/edit_screen_harness.h"

namespace {

using namespace edtest;

using KeyHelpTest = EditScreenTest;

TEST_F(KeyHelpTest, OpensOverEitherScreenAndClosingRestoresEveryPixel) {
  struct Case {
    const char* screen;
    std::string open;  // up to the screen the help opens on
    const char* title;
    std::string close;
  };
  const std::string editing = "wait 0.01\nmove 40 30\n";  // the pointer over a glyph: a click there would open it
  const std::string glyph = editing + "key A\n";
  const std::vector<Case> cases = {
      {"editing", editing, "Tasten der Schriftseite", "key x\n"},
      {"editing", editing, "Tasten der Schriftseite", "click\n"},
      {"editing", editing, "Tasten der Schriftseite", "key F1\n"},
      {"glyph", glyph, "Tasten des Zeicheneditors", "key Esc\n"},
      {"glyph", glyph, "Tasten des Zeicheneditors", "click right\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " closed by " + c.close);
    Run(FixedFont(), c.open + kSettle + "pixels before.bin\nkey F1\n" + kSettle + "pixels help.bin\n" + c.close + kSettle +
                         "pixels after.bin\nkey Esc\nkey Esc\n");
    const Screen before = Snap("before.bin"), help = Snap("help.bin");
    EXPECT_TRUE(ShowsText(help, 4, 4, c.title, 14));
    EXPECT_TRUE(ShowsText(help, 6, 4, machine::Cp437(c.screen == std::string("editing") ? "Klick, Taste" : "Linke Taste"), 10));
    EXPECT_EQ(Snap("after.bin").bytes, before.bytes);
  }
  // The glyph editor's help closed with Esc left the glyph editor open: its
  // own Esc then dropped nothing, and the font is as it was.
  EXPECT_EQ(editResult, 0);
}

TEST_F(KeyHelpTest, ListsTheNewKeysInGerman) {
  Run(FixedFont(), "key F1\n" + kSettle + "pixels help.bin\nkey x\nkey Esc\n");
  const Screen help = Snap("help.bin");
  EXPECT_TRUE(ShowsText(help, 12, 4, "F6", 10));
  EXPECT_TRUE(ShowsText(help, 12, 18, machine::Cp437("Rückgängig"), 15));
  EXPECT_TRUE(ShowsText(help, 13, 4, "Umschalt+F6", 10));
  EXPECT_TRUE(ShowsText(help, 13, 18, "Wiederholen", 15));
  EXPECT_TRUE(ShowsText(help, 14, 18, "In die Ablage", 15));
  EXPECT_TRUE(ShowsText(help, 15, 18, "Aus der Ablage", 15));
}

}  // namespace
