#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "demos/browse/demo_browse.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kSample = "Dies ist nur ein Test: AaBbCcXxYyZz 123 !$%&/()=*+#-?";

// A font record: header, then every glyph's rows made by rowOf(code).
template <typename RowOf>
std::string Record(int height, int width, int spacing, RowOf rowOf) {
  std::string record = {static_cast<char>(height), static_cast<char>(width), static_cast<char>(spacing)};
  for (int code = 0; code < 256; ++code) record.append(height, static_cast<char>(rowOf(code)));
  return record;
}

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::AttachHost(nullptr);
    machine::ResetPc(machine::PcConfig{});
    machine::SetVideoMode(0x12);
    machine::GraphicsFillRect(0, 0, 639, 479, 15);
  }
  // One pixel row from x0 on: '#' for `colour`, '.' for the white background.
  static std::string RowPixels(int x0, int y, int count, int colour) {
    std::string row;
    for (int x = x0; x < x0 + count; ++x) {
      const int v = machine::PlanarPixel(x, y);
      row += v == colour ? '#' : v == 15 ? '.'
                                         : '?';
    }
    return row;
  }
};

TEST_F(PlotTest, PlotTextDrawsBit7LeftmostInCellsOfWidthPlusSpacing) {
  // Width 5 of the row 1000 0101: the bits beyond the width are not drawn.
  const std::string font = Record(3, 5, 1, [](int code) { return code == 'A' ? 0x85 : 0; });
  PlotText(2, 4, 1, "AA", font);
  EXPECT_EQ(RowPixels(0, 4, 16, 1), "..#.....#.......");
  EXPECT_EQ(RowPixels(0, 6, 16, 1), "..#.....#.......");
  EXPECT_EQ(RowPixels(0, 7, 16, 1), "................");
}

TEST_F(PlotTest, PlotTextWiderThanEightShowsEightColumnsAndKeepsTheAdvance) {
  const std::string font = Record(3, 10, 0, [](int) { return 0xFF; });
  PlotText(0, 0, 1, "AB", font);
  EXPECT_EQ(RowPixels(0, 0, 22, 1), "########..########....");
}

TEST_F(PlotTest, PlotTextPropDrawsBit0LeftmostAndAdvancesByMeasuredWidth) {
  // 'A' is 0000 0101: pixels at the pen and two to its right, width 3.
  // The blank space advances by space width - spacing = 4 - 1.
  const std::string font = Record(3, 4, 1, [](int code) { return code == 'A' ? 0x05 : 0; });
  PlotTextProp(1, 0, 4, "A AA", font);
  EXPECT_EQ(RowPixels(0, 0, 18, 4), ".#.#....#.#.#.#...");
}

TEST_F(PlotTest, RecordsShorterThan771BytesDrawNothing) {
  std::string font = Record(3, 8, 1, [](int) { return 0xFF; });
  font.pop_back();
  PlotText(0, 0, 1, "AB", font);
  PlotTextProp(0, 0, 4, "AB", font);
  PlotText(0, 0, 1, "AB", "");
  EXPECT_EQ(RowPixels(0, 0, 20, 1), std::string(20, '.'));
}

// --- the whole program over a folder of fonts ---

// The bytes of pixel row y, read as a fixed-width font of 8 + 1 spacing
// whose every glyph row is the glyph's own code.
std::string DecodeFixed(const std::string& pixels, int x0, int y, int colour, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    int bits = 0;
    for (int k = 0; k < 8; ++k) {
      const int x = x0 + static_cast<int>(i) * 9 + k;
      if (static_cast<uint8_t>(pixels[y * 640 + x]) == colour) bits |= 0x80 >> k;
    }
    text += static_cast<char>(bits);
  }
  return text;
}

TEST(DemoBrowse, ShowsEveryFontOfTheFontsDirectoryOneBelowTheOther) {
  const fs::path root = MakeTempDir("demo_browse");
  const fs::path fonts = root / "FONTS";
  fs::create_directories(fonts);
  fs::create_directories(root / "work");
  // Fixed-width fonts whose glyph rows are the glyph codes, so that the
  // screen can be read back as text.
  const auto ownCode = [](int code) { return code; };
  std::string fnt8;
  for (int code = 0; code < 256; ++code) fnt8.append(8, static_cast<char>(code));
  WriteBytes(fonts / "ALPHA.FNT", fnt8);
  WriteBytes(fonts / "BETA.GL1", Record(5, 8, 1, ownCode));
  // Variable width: every glyph but the blank space is a dot one pixel wide.
  WriteBytes(fonts / "GAMMA.GL2", Record(4, 4, 2, [](int code) { return code == ' ' ? 0 : 1; }));
  WriteBytes(fonts / "EMPTY.FNT", "");
  WriteBytes(fonts / "README.TXT", "not a font");
  const std::map<std::string, int> heights = {
      {"ALPHA.FNT", 8}, {"BETA.GL1", 5}, {"GAMMA.GL2", 4}, {"EMPTY.FNT", 0}};

  // The order of the directory search decides the order of the lines.
  machine::SetCurrentDirectory(fonts);
  const std::vector<std::string> order = machine::DirList("*.*");

  const fs::path work = root / "work";
  const HeadlessRun run = RunHeadless(RunDemoBrowse, "pixels screen.bin\nkey Enter\n", work);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string pixels = ReadBytes(work / "screen.bin");
  ASSERT_EQ(pixels.size(), 640u * 480u);

  int y = 10;
  int linesSeen = 0;
  for (const std::string& name : order) {
    const auto height = heights.find(name);
    if (height == heights.end()) continue;
    ++linesSeen;
    const int h = height->second;
    if (name == "GAMMA.GL2") {
      // Dots in red: 3 pixels apart (width 1 + spacing 2); the blank of the
      // sample advances by space width - spacing = 2.
      std::string expected(640, '.');
      for (size_t i = 0; i < name.size(); ++i) expected[10 + 3 * i] = '#';
      int pen = 140;
      for (char ch : kSample) {
        if (ch == ' ') {
          pen += 2;
        } else {
          expected[pen] = '#';
          pen += 3;
        }
      }
      for (int r : {y, y + h - 1}) {
        std::string row;
        for (int x = 0; x < 640; ++x) row += pixels[r * 640 + x] == 4 ? '#' : pixels[r * 640 + x] == 15 ? '.'
                                                                                                        : '?';
        EXPECT_EQ(row, expected) << name << " row " << r;
      }
    } else if (h > 0) {
      for (int r : {y, y + h - 1}) {
        EXPECT_EQ(DecodeFixed(pixels, 10, r, 1, name.size()), name) << name << " row " << r;
        EXPECT_EQ(DecodeFixed(pixels, 140, r, 1, kSample.size()), machine::Cp437(kSample)) << name;
      }
    }
    // Nothing below the font's rows before the next line.
    for (int r = y + h; r < y + h + 2; ++r) {
      for (int x = 0; x < 640; ++x) ASSERT_EQ(pixels[r * 640 + x], 15) << name << " row " << r;
    }
    y += h + 2;  // an empty font file takes just the gap
  }
  EXPECT_EQ(linesSeen, 4);
  for (int r = y; r < 480; ++r) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixels[r * 640 + x], 15) << "row " << r;
  }
  EXPECT_EQ(machine::GetVga().mode, 0x03);
}

TEST(DemoBrowse, StaysWhiteWithoutFonts) {
  const fs::path dir = MakeTempDir("demo_browse_none");
  const HeadlessRun run = RunHeadless(RunDemoBrowse, "pixels screen.bin\nkey x\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(dir / "screen.bin"), std::string(640 * 480, '\x0F'));
}

}  // namespace
