#include "demos/widths/demo_widths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBackground = 106;
constexpr const char* kScript = "pixels out.raw\nkey Enter\n";

// Test fonts whose glyphs are plain blocks, so the picture they give is
// known pixel for pixel: an FNT with 8x8 blocks, a GL2 (8 rows, space width
// 3, spacing 1) with 2-pixel-wide blocks. The space is blank in both.
std::string BlockFnt() {
  std::string fnt(2048, '\xFF');
  fnt.replace(32 * 8, 8, std::string(8, '\0'));
  return fnt;
}
std::string BlockGl2() {
  std::string gl2 = std::string("\x08\x03\x01", 3) + std::string(2048, '\x03');
  gl2.replace(3 + 32 * 8, 8, std::string(8, '\0'));
  return gl2;
}

struct Line {
  int y, colour;
  const char* text;
};
const Line kFixedLines[] = {{14, 60, "Schrifttyp 1: feste Breite"},
                            {34, 62, "Hier ein Beispiel für eine"},
                            {54, 64, "Schrift mit fester Breite."},
                            {74, 66, "!$%&/()=?*'#-.;,<>|^°"}};
const Line kPropLines[] = {{114, 68, "Schrifttyp 2: variable Breite"},
                           {134, 70, "Hier kann man sehen, wie breit"},
                           {154, 72, "das Leerzeichen sein muß."},
                           {174, 74, "!$%&/()=?*'#-.;,<>|^°"}};

using Picture = std::vector<int>;  // 320 x 200

void Block(Picture& p, int x, int y, int w, int colour) {
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < w; ++k) p[320 * (y + r) + x + k] = colour;
  }
}

// The screen the program must leave: background, two frames, and the text
// of the block fonts that were found.
Picture ExpectedPicture(bool fixedText, bool propText) {
  Picture p(64000, kBackground);
  for (int top : {3, 101}) {
    const int bottom = top == 3 ? 97 : 196;
    for (int x = 3; x <= 316; ++x) p[320 * top + x] = p[320 * bottom + x] = 15;
    for (int y = top; y <= bottom; ++y) p[320 * y + 3] = p[320 * y + 316] = 15;
  }
  if (fixedText) {
    for (const Line& line : kFixedLines) {
      const std::string text = machine::Cp437(line.text);
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') Block(p, 20 + 9 * static_cast<int>(i), line.y, 8, line.colour);
      }
    }
  }
  if (propText) {
    for (const Line& line : kPropLines) {
      int pen = 20;
      for (char c : machine::Cp437(line.text)) {
        if (c == ' ') {
          pen += 3 - 1;  // space width - spacing
        } else {
          Block(p, pen, line.y, 2, line.colour);
          pen += 2 + 1;  // ink + spacing
        }
      }
    }
  }
  return p;
}

Picture ReadPicture(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  Picture p;
  for (char c : bytes) p.push_back(static_cast<unsigned char>(c));
  return p;
}

// The first differing pixel, for a readable failure.
std::string FirstDifference(const Picture& actual, const Picture& expected) {
  if (actual.size() != expected.size()) return "size " + std::to_string(actual.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return "at " + std::to_string(i % 320) + "," + std::to_string(i / 320) + ": " + std::to_string(actual[i]) +
             " instead of " + std::to_string(expected[i]);
    }
  }
  return "";
}

// A run directory "run" below a fresh base, so fonts can also lie in ..\ .
fs::path RunDir(const std::string& name) {
  const fs::path run = MakeTempDir(name) / "run";
  fs::create_directories(run);
  return run;
}

TEST(DemoWidthsTest, FindsTheFontsInEachDirectory) {
  const char* const places[] = {".", "FONTS", "../FONTS", ".."};
  for (int n = 0; n < 4; ++n) {
    const char* where = places[n];
    const fs::path run = RunDir("widths-place" + std::to_string(n));
    fs::create_directories(run / where);
    WriteBytes(run / where / "squish.fnt", BlockFnt());
    WriteBytes(run / where / "old-germ.gl2", BlockGl2());
    const HeadlessRun result = RunHeadless(RunDemoWidths, kScript, run);
    ASSERT_EQ(result.exitCode, 0) << where << ": " << result.stderrText;
    const Picture picture = ReadPicture(run / "out.raw");
    EXPECT_EQ(FirstDifference(picture, ExpectedPicture(true, true)), "") << "fonts in " << where;
    EXPECT_EQ(machine::GetVideoMode(), 0x03);
  }
}

TEST(DemoWidthsTest, FixedCellsAndSpaceGaps) {
  const fs::path run = RunDir("widths-cells");
  WriteBytes(run / "squish.fnt", BlockFnt());
  WriteBytes(run / "old-germ.gl2", BlockGl2());
  ASSERT_EQ(RunHeadless(RunDemoWidths, kScript, run).exitCode, 0);
  const Picture p = ReadPicture(run / "out.raw");
  ASSERT_EQ(p.size(), 64000u);
  // The 26th character of the first line fills x = 245..252, 9 pixels per cell.
  for (int y = 14; y < 22; ++y) {
    EXPECT_EQ(p[320 * y + 244], kBackground);
    for (int x = 245; x <= 252; ++x) EXPECT_EQ(p[320 * y + x], 60) << x << "," << y;
    EXPECT_EQ(p[320 * y + 253], kBackground);
  }
  // Third lower line: 1 blank column between the glyphs of a word, and
  // exactly the space width (3) between words.
  std::vector<int> gaps;
  int gap = 0;
  for (int x = 20; x < 316; ++x) {
    if (p[320 * 154 + x] == 72) {
      if (gap > 0) gaps.push_back(gap);
      gap = 0;
    } else {
      ++gap;
    }
  }
  const std::vector<int> expected = {1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 3, 1, 1, 1};
  EXPECT_EQ(gaps, expected);
}

TEST(DemoWidthsTest, HalvesWithoutTheirFontShowOnlyTheFrame) {
  // squish.fnt only in FONTS\, old-germ.gl2 only here: both are loaded
  // from FONTS\, so the lower half stays empty.
  const fs::path run = RunDir("widths-split");
  fs::create_directories(run / "FONTS");
  WriteBytes(run / "FONTS" / "squish.fnt", BlockFnt());
  WriteBytes(run / "old-germ.gl2", BlockGl2());
  ASSERT_EQ(RunHeadless(RunDemoWidths, kScript, run).exitCode, 0);
  EXPECT_EQ(FirstDifference(ReadPicture(run / "out.raw"), ExpectedPicture(true, false)), "");

  // No fonts at all: two empty frames, and no font file is left behind.
  const fs::path empty = RunDir("widths-none");
  ASSERT_EQ(RunHeadless(RunDemoWidths, kScript, empty).exitCode, 0);
  EXPECT_EQ(FirstDifference(ReadPicture(empty / "out.raw"), ExpectedPicture(false, false)), "");
  for (const auto& entry : fs::directory_iterator(empty)) EXPECT_EQ(entry.path().filename(), "out.raw");
}

TEST(DemoWidthsTest, KitFontsDrawEveryLine) {
  const fs::path fonts = fs::path(GLYPHRA_SOURCE_DIR) / "FONTS";
  if (!fs::exists(fonts / "squish.fnt") || !fs::exists(fonts / "old-germ.gl2")) GTEST_SKIP() << "kit fonts missing";
  const fs::path run = RunDir("widths-kit");
  fs::copy_file(fonts / "squish.fnt", run / "squish.fnt");
  fs::copy_file(fonts / "old-germ.gl2", run / "old-germ.gl2");
  ASSERT_EQ(RunHeadless(RunDemoWidths, kScript, run).exitCode, 0);
  const Picture p = ReadPicture(run / "out.raw");
  ASSERT_EQ(p.size(), 64000u);
  for (const Line* lines : {kFixedLines, kPropLines}) {
    for (int n = 0; n < 4; ++n) {
      const Line& line = lines[n];
      int inked = 0;
      for (int y = line.y; y < line.y + 16; ++y) {
        for (int x = 20; x < 316; ++x) inked += p[320 * y + x] == line.colour;
      }
      EXPECT_GT(inked, 20) << line.text;
    }
  }
}

}  // namespace
