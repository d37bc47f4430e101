#pragma once
// Pieces of headless scripts for the editor, shared by its tests and its
// benchmarks: positions on the editing screen and the glyph editor, and one
// drawing session.
#include <string>

namespace edscript {

inline std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; }
// Inside the editing screen's cell of `code`.
inline std::string Cell(int code) { return Point(3 + 9 * (code % 35) + 2, 3 + 21 * (code / 35) + 2); }
// The centre of the glyph editor's grid square (c, r).
inline std::string Square(int c, int r) { return Point(106 + 9 * c + 3, 11 + 9 * r + 3); }

// On the editing screen, three glyphs drawn with clicks and drags: A a dot in
// the top row and a drag of three squares in the second; B a drag down the
// first column; ! a square set, cleared with the right button, and its
// neighbour set. Each glyph is kept with Enter.
inline std::string DrawThreeGlyphs() {
  std::string script = "click " + Cell('A') + "click " + Square(0, 0) + "move " + Square(0, 1) + "press\n" + "move " +
                       Square(1, 1) + "move " + Square(2, 1) + "release\nkey Enter\n";
  script += "click " + Cell('B') + "move " + Square(0, 0) + "press\n";
  for (int r = 1; r <= 3; ++r) script += "move " + Square(0, r);
  script += "release\nkey Enter\n";
  script += "click " + Cell('!') + "click " + Square(7, 7) + "click right " + Square(7, 7) + "click " + Square(6, 7) +
            "key Enter\n";
  return script;
}

}  // namespace edscript
