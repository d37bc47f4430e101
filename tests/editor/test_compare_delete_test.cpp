// Menu actions 5, 6 and 7 run headless through the whole editor: the sample
// text band edited with the keyboard, the overlay of two fonts, and deleting
// a font after the typed confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "base/cp437.h"
#include "machine/pc.h"
#include "tests/editor/editor_test_util.h"

namespace {

namespace fs = std::filesystem;
using edtest::HostNames;
using edtest::Record;
using edtest::Screen;
using edtest::SetRow;
using edtest::TextLines;

std::string PatternFont(int height, int width, int spacing, uint8_t mask) {
  std::string font = Record(height, width, spacing);
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) SetRow(font, code, r, static_cast<uint8_t>((code * 37 + r * 101 + 11) & mask));
  }
  return font;
}

std::string Mirrored(std::string font) {
  for (size_t i = 3; i < font.size(); ++i) {
    unsigned bits = static_cast<unsigned char>(font[i]), mirrored = 0;
    for (int k = 0; k < 8; ++k) mirrored |= ((bits >> k) & 1u) << (7 - k);
    font[i] = static_cast<char>(mirrored);
  }
  return font;
}

// The band of action 5 as it should look: colour 28, the text in colour 0 at
// (10, 90), drawn on a fresh PC with the renderer of its type.
Screen ExpectedBand(const std::string& text, const std::string& font, bool gl2) {
  machine::AttachHost(nullptr);
  machine::ResetPc(machine::PcConfig{});
  ClearScreen(0);
  FillBox(0, 80, 319, 120, 28);
  if (gl2) {
    DrawTextProp(10, 90, 0, text, font);
  } else {
    DrawText(10, 90, 0, text, font);
  }
  return edtest::LiveScreen();
}

bool SameBand(const Screen& shown, const Screen& expected) {
  for (int y = 79; y <= 121; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (shown.At(x, y) != expected.At(x, y)) return false;
    }
  }
  return true;
}

TEST(TestFontTest, SampleTextIsEditedOnTheBand) {
  // Narrow glyphs: the proportional renderer packs them, the fixed one does not.
  const std::string font = PatternFont(8, 8, 1, 0x1C);
  for (const char* name : {"ABC.GL1", "ABC.GL2"}) {
    SCOPED_TRACE(name);
    const bool gl2 = std::string(name).back() == '2';
    const fs::path dir = MakeTempDir("test_font");
    WriteBytes(dir / name, font);
    std::string script = "key 5\nkey Enter\n" + edtest::kSettle + "pixels start.bin\n";
    for (int i = 0; i < 16; ++i) script += "key Backspace\n";
    script += edtest::kSettle + "pixels empty.bin\n";
    script += "key Backspace\ntype H\xC3\xA4i!\nkey Left\nkey F1\nkey Enter\nkey code 255\n" + edtest::kSettle + "pixels typed.bin\n";
    script += "key Backspace\n" + edtest::kSettle + "pixels less.bin\nkey Esc\nkey 0\n";
    HeadlessRun run = RunHeadless(RunEditor, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const Screen start = edtest::LoadScreen(dir / "start.bin");
    ASSERT_TRUE(start.Valid());
    EXPECT_TRUE(edtest::ShowsText(start, 9, 8, "Bitte einen Text eingeben:", 15));
    EXPECT_TRUE(edtest::ShowsText(start, 17, 15, name, 15));
    EXPECT_TRUE(SameBand(start, ExpectedBand("AaBbCcXxYyZz 123", font, gl2)));
    EXPECT_TRUE(SameBand(edtest::LoadScreen(dir / "empty.bin"), ExpectedBand("", font, gl2)));
    EXPECT_TRUE(SameBand(edtest::LoadScreen(dir / "typed.bin"), ExpectedBand(machine::Cp437("Häi!"), font, gl2)));
    EXPECT_TRUE(SameBand(edtest::LoadScreen(dir / "less.bin"), ExpectedBand(machine::Cp437("Häi"), font, gl2)));
    // The two renderers really differ for this font.
    EXPECT_FALSE(SameBand(ExpectedBand("Hi", font, true), ExpectedBand("Hi", font, false)));
  }
}

// The grid without the two name lines at the bottom right.
int RedGlyphPixels(const Screen& screen, int& black) {
  int red = 0;
  black = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (y >= 176 && x >= 192) continue;
      red += screen.At(x, y) == 12;
      black += screen.At(x, y) == 0;
    }
  }
  return red;
}

TEST(CompareFontsTest, RedShowsWhereTheFirstFontDiffers) {
  std::string font = PatternFont(8, 8, 1, 0xFF);
  const size_t a = 3 + 65 * 8, b = 3 + 66 * 8;  // top rows of glyphs 65 and 66
  font[a] = static_cast<char>(font[a] | 0x80);
  font[b] = static_cast<char>(font[b] & 0x7F);
  std::string changed = font;
  changed[a] = static_cast<char>(font[a] & 0x7F);  // the second font lacks the top left pixel of 65
  changed[b] = static_cast<char>(font[b] | 0x80);  // and has one more in 66, which stays black
  struct Case {
    const char* what;
    std::string secondName;
    std::string secondFont;
    const char* secondKeys;  // in the second list, where A.GL1 comes first
  };
  const Case cases[] = {
      {"the same font twice", "A.GL1", font, "key Enter\n"},
      {"the same glyphs as GL2", "B.GL2", Mirrored(font), "key Down\nkey Enter\n"},
      {"one pixel fewer in glyph 65", "B.GL1", changed, "key Down\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("compare");
    WriteBytes(dir / "A.GL1", font);
    if (c.secondName != "A.GL1") WriteBytes(dir / c.secondName, c.secondFont);
    HeadlessRun run = RunHeadless(
        RunEditor, "key 6\nkey Enter\n" + std::string(c.secondKeys) + edtest::kSettle + "pixels c.bin\nkey Space\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const Screen screen = edtest::LoadScreen(dir / "c.bin");
    ASSERT_TRUE(screen.Valid());
    int black = 0;
    const int red = RedGlyphPixels(screen, black);
    EXPECT_GT(black, 1000);
    if (c.secondFont == changed) {
      EXPECT_EQ(red, 1);
      EXPECT_EQ(screen.At(9 * 30 + 3, 26), 12);  // glyph 65: 31st of the second grid row
    } else {
      EXPECT_EQ(red, 0);
    }
    EXPECT_EQ(screen.At(0, 0), 15);
    EXPECT_TRUE(edtest::ShowsText(screen, 23, 25, "A.GL1", 12));
    EXPECT_TRUE(edtest::ShowsText(screen, 24, 25, c.secondName, 15));
  }
}

TEST(CompareFontsTest, GlyphGridReachesCode255AtX93Y176) {
  std::string font = Record(8, 8, 1);
  SetRow(font, 255, 0, 0x80);
  SetRow(font, 0, 0, 0x80);
  const fs::path dir = MakeTempDir("compare_grid");
  WriteBytes(dir / "A.GL1", font);
  WriteBytes(dir / "B.GL1", Record(8, 8, 1));
  HeadlessRun run =
      RunHeadless(RunEditor, "key 6\nkey Enter\nkey Down\nkey Enter\n" + edtest::kSettle + "pixels c.bin\nkey Space\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const Screen screen = edtest::LoadScreen(dir / "c.bin");
  int black = 0;
  EXPECT_EQ(RedGlyphPixels(screen, black), 2);
  EXPECT_EQ(screen.At(3, 1), 12);
  EXPECT_EQ(screen.At(93, 176), 12);
}

TEST(DeleteFontTest, AnswersStartingWithJDelete) {
  struct Case {
    const char* answer;
    bool deleted;
  };
  const Case cases[] = {{"j", true}, {"J", true}, {"ja", true}, {"Jawohl", true}, {"n", false}, {"Nein", false}, {"", false}, {" j", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    const fs::path dir = MakeTempDir("delete");
    WriteBytes(dir / "ABC.GL1", Record(8, 8, 1));
    WriteBytes(dir / "KEEP.GL2", Record(8, 3, 1));
    HeadlessRun run = RunHeadless(RunEditor, std::string("key 7\nkey Enter\nline ") + c.answer + "\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<std::string> left = c.deleted ? std::vector<std::string>{"KEEP.GL2"} : std::vector<std::string>{"ABC.GL1", "KEEP.GL2"};
    EXPECT_EQ(HostNames(dir), left);
  }
}

TEST(DeleteFontTest, EscInTheListDeletesNothing) {
  const fs::path dir = MakeTempDir("delete_esc");
  WriteBytes(dir / "ABC.GL1", Record(8, 8, 1));
  HeadlessRun run = RunHeadless(RunEditor, "key 7\nkey Esc\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(HostNames(dir), std::vector<std::string>{"ABC.GL1"});
}

TEST(DeleteFontTest, AFailedDeleteSaysSoAndWaitsForAKey) {
  // Two host files with the same DOS name: the name is ambiguous, so nothing is deleted.
  const fs::path dir = MakeTempDir("delete_fails");
  WriteBytes(dir / "abc.gl1", Record(8, 8, 1));
  WriteBytes(dir / "ABC.gl1", Record(8, 8, 1));
  HeadlessRun run =
      RunHeadless(RunEditor, "key 7\nkey Enter\nline j\n" + edtest::kSettle + "text t.txt\nkey Space\ntext menu.txt\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> lines = TextLines(dir / "t.txt");
  const std::string prompt = machine::Cp437("Wollen Sie diese Schrift wirklich löschen? : j");
  // The answer's line feed in the window's last row scrolled the list up by one.
  EXPECT_EQ(lines.at(21).substr(13, prompt.size()), prompt);  // was row 21, column 11 of the window
  const std::string message = machine::Cp437("Die Schrift konnte nicht gelöscht werden!");
  EXPECT_EQ(lines.at(22).substr(3, message.size()), message);
  EXPECT_NE(TextLines(dir / "menu.txt").at(3).find("Glyphra-Editor v1.3"), std::string::npos);
  EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"ABC.gl1", "abc.gl1", "menu.txt", "t.txt"}));
}

}  // namespace
