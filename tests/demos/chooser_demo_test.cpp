// demo-chooser headless: pick a file with the mouse or the keys, or cancel,
// and read the printed line from the text screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/chooser/demo_chooser.h"
#include "base/cp437.h"
#include "machine/video.h"
#include "tests/lib/fixture_font.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

std::string TrimRight(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// The first line of a text snapshot, without trailing blanks.
std::string FirstLine(const std::string& text) { return TrimRight(text.substr(0, text.find('\n'))); }

// The top row of the text screen the program left, as UTF-8 without trailing blanks.
std::string TopTextRow() {
  const machine::Vga& vga = machine::GetVga();
  if (machine::GetVideoMode() == 0x13 || vga.cells.size() < static_cast<size_t>(vga.textCols)) return "<no text mode>";
  std::string row;
  for (int col = 0; col < vga.textCols; ++col) row += static_cast<char>(vga.cells[col].ch);
  return TrimRight(machine::Utf8(row));
}

class DemoChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "FONTS");  // a directory: never listed
    WriteBytes(dir / "FONTS" / "standard.gl1", FixtureFont());
  }
  void AddFiles() {
    for (const char* name : {"c.txt", "a.txt", "b.txt"}) WriteBytes(dir / name, "x");
  }
  // What the program printed: the top row of the text screen it ended with.
  std::string Printed(const std::string& script, const HeadlessOptions& options = {}) {
    HeadlessRun run = RunHeadless(RunDemoChooser, script, dir, options);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    return TopTextRow();
  }
  int Pixel(const std::string& screen, int x, int y) { return static_cast<unsigned char>(screen[320 * y + x]); }

  fs::path dir;
};

TEST_F(DemoChooserTest, DoubleClickOnANamePrintsIt) {
  AddFiles();
  // Window centred at (65, 39); row 1 holds the second name.
  EXPECT_EQ(Printed("pixels chooser.bin\nclick 105 83\nclick 105 83\ntext end.txt\n"), "Gewählte Datei: B.TXT");
  // The text snapshot, left for the program's end, shows the same line.
  EXPECT_EQ(FirstLine(ReadBytes(dir / "end.txt")), "Gewählte Datei: B.TXT");

  std::string s = ReadBytes(dir / "chooser.bin");
  ASSERT_EQ(s.size(), 64000u);
  EXPECT_EQ(Pixel(s, 0, 0), 26);
  EXPECT_EQ(Pixel(s, 64, 39), 26);
  EXPECT_EQ(Pixel(s, 65, 39), 185);  // outline
  EXPECT_EQ(Pixel(s, 255, 161), 185);
  EXPECT_EQ(Pixel(s, 256, 161), 26);
  EXPECT_EQ(Pixel(s, 66, 100), 89);    // lit left edge
  EXPECT_EQ(Pixel(s, 254, 100), 161);  // shaded right edge
  EXPECT_EQ(Pixel(s, 125, 44), 185);   // title "Datei wählen", 12 cells from x 125
  EXPECT_EQ(Pixel(s, 124, 44), 65);
  EXPECT_EQ(Pixel(s, 80, 69), 185);   // first name
  EXPECT_EQ(Pixel(s, 78, 68), 89);    // its selection frame
  EXPECT_EQ(Pixel(s, 100, 130), 65);  // an empty row
}

TEST_F(DemoChooserTest, KeysPickWithoutAMouse) {
  AddFiles();
  HeadlessOptions noMouse;
  noMouse.mouse = false;
  EXPECT_EQ(Printed("key Down\nkey Down\nkey Enter\n", noMouse), "Gewählte Datei: C.TXT");
}

TEST_F(DemoChooserTest, CancelPrintsNothingBehindTheLabel) {
  AddFiles();
  EXPECT_EQ(Printed("click 215 104\n"), "Gewählte Datei:");
  EXPECT_EQ(Printed("key Esc\n"), "Gewählte Datei:");
}

TEST_F(DemoChooserTest, NoFilesPrintsTheEmptyChoiceAtOnce) {
  EXPECT_EQ(Printed(""), "Gewählte Datei:");
}

}  // namespace
