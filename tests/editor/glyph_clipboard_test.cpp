// The glyph clipboard (F7 takes, F8 puts) outlives the font: a glyph of a
// 16-row FNT goes into an 8-row GL2 and one of the GL2 back, through the
// whole editor. Rows beyond the target's height are dropped; a shorter
// clipboard leaves the rest of the cell clear.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/editor_script.h"

namespace {

using edscript::Cell;
using edtest::kSettle;

// Opens the n-th font of the list (0 = first) under its own name.
std::string EditNth(int n) {
  std::string script = "key 3\n";
  for (int i = 0; i < n; ++i) script += "key Down\n";
  return script + "key Enter\nline\n";
}

uint8_t Reversed(uint8_t bits) {
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) out = static_cast<uint8_t>(out | (((bits >> i) & 1) << (7 - i)));
  return out;
}

TEST(GlyphClipboardTest, AGlyphTravelsFromA16RowFntIntoAn8RowGl2AndBack) {
  const auto dir = MakeTempDir("clipboard");
  std::string fnt(256 * 16, '\0');  // A16.FNT, first in the list: A has a row pattern in all 16 rows, D is solid
  for (int r = 0; r < 16; ++r) {
    fnt[static_cast<size_t>('A' * 16 + r)] = static_cast<char>(0x81 | (0x40 >> (r % 6)));
    fnt[static_cast<size_t>('D' * 16 + r)] = static_cast<char>(0xFF);
  }
  std::string gl2 = edtest::Record(8, 3, 1);  // B8.GL2: C a diagonal from the leftmost pixel (bit 0)
  for (int r = 0; r < 8; ++r) edtest::SetRow(gl2, 'C', r, static_cast<uint8_t>(1u << r));
  WriteBytes(dir / "A16.FNT", fnt);
  WriteBytes(dir / "B8.GL2", gl2);

  std::string script = EditNth(0) + kSettle + "move " + Cell('A') + "key F7\nkey Esc\n";
  script += EditNth(1) + kSettle + "move " + Cell('B') + "key F8\n" + kSettle + "move " + Cell('C') + "key F7\nkey F2\n";
  script += EditNth(0) + kSettle + "move " + Cell('D') + "key F8\nkey F2\nkey 0\n";
  HeadlessRun run = RunHeadless(RunEditor, script, dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  std::string expectedGl2 = gl2;
  for (int r = 0; r < 8; ++r) edtest::SetRow(expectedGl2, 'B', r, Reversed(static_cast<uint8_t>(fnt[static_cast<size_t>('A' * 16 + r)])));
  EXPECT_EQ(ReadBytes(dir / "B8.GL2"), expectedGl2);

  std::string expectedFnt = fnt;
  for (int r = 0; r < 16; ++r) expectedFnt[static_cast<size_t>('D' * 16 + r)] = static_cast<char>(r < 8 ? 0x80 >> r : 0);
  EXPECT_EQ(ReadBytes(dir / "A16.FNT"), expectedFnt);
}

}  // namespace
