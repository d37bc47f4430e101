// The standard font lookup and ChooseFile, driven by scripted input on the
// headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/chooser.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "lib/widgets.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/lib/fixture_font.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

// Every colour here is different, so the value of a pixel tells which part of the drawing set it.
constexpr int kBackground = 26;
constexpr int kLight = 15, kFace = 7, kDark = 8, kText = 40, kFrame = 100;

// What the test program is given and what it leaves behind.
int callX = 0, callY = 0;
// RunHeadless starts a function without parameters, so the tests hand over the arguments and get
// the results through these globals. ChooseFile writes the position and the mask back into them,
// which means a test that runs several cases has to set again what the last one changed.
std::string callMask;
std::string chosen;
std::vector<unsigned char> screenAtEnd;
float timeAtEnd = 0;

// Sets up everything ChooseFile relies on: input state, mouse, widget colours, then mode 13h with
// a plain background. The order matters at the end, where the screen is copied before the program
// returns.
int ChooserProgram() {
  ResetInputState();
  MouseStartup();
  lightColor = kLight;
  faceColor = kFace;
  darkColor = kDark;
  textColor = kText;
  frameColor = kFrame;
  SetScreen(13);
  ClearScreen(kBackground);
  chosen = ChooseFile(callX, callY, callMask, "Titel", FixtureFont());
  // Mode 13h is 320 * 200 = 64000 bytes, one for each pixel.
  screenAtEnd.assign(machine::SegmentA000(), machine::SegmentA000() + 64000);
  timeAtEnd = machine::Timer();
  return 0;
}

void MakeFiles(const fs::path& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) WriteBytes(dir / name, "x");
}

// n files F01.TXT .. named so that the sorted order is the index order.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "F%02d.TXT", i);
    names.push_back(buf);
  }
  return names;
}

// The screen is stored row by row, so x has to stay within 0 to 319; 320 would read the first
// pixel of the next row. The vector has to hold a full screen.
int Pixel(const std::vector<unsigned char>& screen, int x, int y) { return screen[320 * y + x]; }

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The centred position of the window, whose far corner lies 190 right and 122 down: (320 -
    // 190) / 2 = 65 and (200 - 122) / 2 = 39. The click helpers and FramedRow count from it, so
    // they hold for this position alone.
    callX = 65;
    callY = 39;
    callMask = "*.TXT";
    // A cancelled choice returns an empty string, so this marker tells a program that never got
    // back from ChooseFile from one where the user cancelled.
    chosen = "<not returned>";
    screenAtEnd.clear();
  }
  void TearDown() override { SetDefaultWidgetColors(); }

  // Runs the script in the test's own directory and leaves the outcome in the globals. A failed
  // ASSERT_EQ leaves just this function, and the calling test goes on.
  void Run(const std::string& script) {
    HeadlessRun run = RunHeadless(ChooserProgram, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  }

  // Points inside the controls of the window at (65, 39).
  static std::string ClickRow(int row) { return "click 105 " + std::to_string(39 + 29 + 10 * row + 5) + "\n"; }
  // The point is 103 right and 35 down from the window's corner; the down button's point is 103
  // right and 103 down.
  static constexpr const char* kClickUp = "click 168 74\n";
  static constexpr const char* kClickDown = "click 168 142\n";

  // The row whose selection frame is drawn in lightColor (-1: none, -2: several).
  static int FramedRow(const std::vector<unsigned char>& screen) {
    int found = -1;
    for (int row = 0; row < 8; ++row) {
      // Rows are 10 apart and a frame is 11 high, so neighbours share a line: row 2 spans y 88 to
      // 98, and row 3 begins at 98. All four sides are checked, since a shared line alone doesn't
      // make a frame.
      int top = 39 + 29 + 10 * row, bottom = top + 10;
      bool frame = true;
      for (int x = 65 + 13; x <= 65 + 87; ++x) frame = frame && Pixel(screen, x, top) == kLight && Pixel(screen, x, bottom) == kLight;
      for (int y = top; y <= bottom; ++y) frame = frame && Pixel(screen, 78, y) == kLight && Pixel(screen, 152, y) == kLight;
      if (frame) found = found == -1 ? row : -2;
    }
    return found;
  }
  static bool RowHasText(const std::vector<unsigned char>& screen, int row) {
    // Looks at the 8 lines inside the frame, y 69 to 76 for row 0, and at columns 79 to 151, so
    // the frame itself isn't part of the search.
    for (int y = 39 + 30 + 10 * row; y < 39 + 38 + 10 * row; ++y)
      for (int x = 65 + 14; x <= 65 + 86; ++x)
        if (Pixel(screen, x, y) == kText) return true;
    return false;
  }

  fs::path dir;
};

struct PlaceCase {
  std::string name;
  std::vector<std::string> fontPlaces;  // relative to the directory above the current one
  std::string wantDir;
};

TEST(StandardFontLookup, TakesTheFirstPlaceThatHoldsTheFont) {
  // Most cases also fill places further down the search order, so a lookup in the wrong order
  // gives another directory. The second one writes "fonts" and "STANDARD.GL1" on the host and
  // expects "FONTS\\", which shows that case is ignored.
  const PlaceCase cases[] = {
      {"here", {"work/standard.gl1", "work/FONTS/standard.gl1"}, ""},
      {"fonts", {"work/fonts/STANDARD.GL1", "FONTS/standard.gl1", "standard.gl1"}, "FONTS\\"},
      {"upfonts", {"FONTS/standard.gl1", "standard.gl1"}, "..\\FONTS\\"},
      {"up", {"standard.gl1"}, "..\\"},
      {"none", {}, ""},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path root = MakeTempDir("lookup_" + c.name);
    fs::create_directories(root / "work");
    for (const std::string& place : c.fontPlaces) {
      fs::create_directories((root / place).parent_path());
      WriteBytes(root / place, FixtureFont());
    }
    machine::PcConfig config;
    config.currentDirectory = root / "work";
    machine::ResetPc(config);
    machine::AttachHost(nullptr);
    // Old values show that the lookup sets both variables even when it finds nothing, as in the
    // last case.
    fontDir = "stale";
    standardFont = "stale";
    LoadStandardFont();
    EXPECT_EQ(fontDir, c.wantDir);
    EXPECT_EQ(standardFont, c.fontPlaces.empty() ? "" : FixtureFont());
    ResetChooserState();
    EXPECT_EQ(fontDir, "");
    EXPECT_EQ(standardFont, "");
  }
}

TEST_F(ChooserTest, OutOfRangePositionIsCentredAndWrittenBack) {
  MakeFiles(dir, {"a.txt"});
  struct Case {
    int x, y, wantX, wantY;
  };
  // 129,77 is the last position that fits: 129 + 190 = 319 and 77 + 122 = 199. One further, at
  // 130,78, the window would leave the screen and is centred instead.
  for (const Case& c : {Case{-1, -1, 65, 39}, Case{130, 78, 65, 39}, Case{129, 77, 129, 77}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    callX = c.x;
    callY = c.y;
    // Set in each round because the call before has replaced it with "*.*".
    callMask = "";
    Run("key Esc\n");
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(callX, c.wantX);
    EXPECT_EQ(callY, c.wantY);
    EXPECT_EQ(callMask, "*.*");
    EXPECT_EQ(Pixel(screenAtEnd, c.wantX, c.wantY), kFrame);
    EXPECT_EQ(Pixel(screenAtEnd, c.wantX + 190, c.wantY + 122), kFrame);
    // At x 0 there is no pixel to the left; the index would fall outside the row. The check below
    // does the same for the right edge, where 129 + 191 = 320.
    if (c.wantX > 0) {
      EXPECT_EQ(Pixel(screenAtEnd, c.wantX - 1, c.wantY), kBackground);
    }
    if (c.wantX + 191 < 320) {
      EXPECT_EQ(Pixel(screenAtEnd, c.wantX + 191, c.wantY + 122), kBackground);
    }
  }
}

TEST_F(ChooserTest, NoMatchReturnsAtOnceWithNothingDrawn) {
  MakeFiles(dir, {"a.txt"});
  callMask = "*.XYZ";
  // The script is empty: with no name to offer, ChooseFile has to return without waiting for
  // input.
  Run("");
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(std::count(screenAtEnd.begin(), screenAtEnd.end(), kBackground), 64000);
}

TEST_F(ChooserTest, DrawsTheWindowAndItsControls) {
  MakeFiles(dir, {"a.txt"});
  Run("key Esc\n");
  const auto& s = screenAtEnd;
  // A sunken part is dark on its left edge and light on its right, a raised one the other way
  // round, so one pixel from each edge tells them apart.
  EXPECT_EQ(Pixel(s, 65 + 9, 39 + 26), kDark);  // list panel, sunken
  EXPECT_EQ(Pixel(s, 65 + 91, 39 + 26), kLight);
  EXPECT_EQ(Pixel(s, 65 + 98, 39 + 25), kFrame);  // up button outline
  EXPECT_EQ(Pixel(s, 65 + 97, 39 + 25), kFace);   // its corner shows the window face
  EXPECT_EQ(Pixel(s, 65 + 98, 39 + 60), kLight);  // scroll track, raised
  EXPECT_EQ(Pixel(s, 65 + 108, 39 + 60), kDark);
  EXPECT_EQ(Pixel(s, 65 + 115, 39 + 55), kFrame);  // cancel button outline
  EXPECT_EQ(Pixel(s, 65 + 114, 39 + 55), kFace);
  EXPECT_EQ(Pixel(s, 65 + 115, 39 + 26), kLight);  // OK button not pressed
  // The arrows: column 2 of the glyphs, drawn 1 + (12 - 6) / 2 = 4 pixels in.
  EXPECT_EQ(Pixel(s, 65 + 97 + 4 + 2, 39 + 25 + 1 + 5), kText);      // up arrow tip, row 0
  EXPECT_EQ(Pixel(s, 65 + 97 + 4 + 2, 39 + 93 + 1 + 5 + 7), kText);  // down arrow tip, row 7
  EXPECT_EQ(FramedRow(s), 0);
}

TEST_F(ChooserTest, ThreeNames) {
  // Created out of order and in lower case; the list is expected sorted and in capitals, so the
  // first entry is A.TXT.
  MakeFiles(dir, {"c.txt", "a.txt", "b.txt"});
  struct Case {
    std::string name, script, want;
    int framed;
  };
  // The last field is the row still framed when ChooseFile returns. Clicking row 6, below the
  // three names, selects index 2, the last. Esc returns nothing although row 1 stays framed.
  const Case cases[] = {
      {"Enter takes the first", "key Enter\n", "A.TXT", 0},
      {"Down stops at the last", "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", "C.TXT", 2},
      {"Up stops at the first", "key Down\nkey Up\nkey Up\nkey Enter\n", "A.TXT", 0},
      {"empty row selects the last", ClickRow(6) + "key Enter\n", "C.TXT", 2},
      {"down button does nothing", std::string(kClickDown) + kClickDown + "key Enter\n", "A.TXT", 0},
      {"up button does nothing", ClickRow(1) + kClickUp + "key Enter\n", "B.TXT", 1},
      {"other keys do nothing", "key x\nkey PgDn\nkey Enter\n", "A.TXT", 0},
      {"Esc cancels", "key Down\nkey Esc\n", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.script);
    EXPECT_EQ(chosen, c.want);
    EXPECT_EQ(FramedRow(screenAtEnd), c.framed);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(RowHasText(screenAtEnd, row), row < 3) << row;
  }
}

TEST_F(ChooserTest, ScrollingThroughNineNames) {
  MakeFiles(dir, Numbered(9));
  std::string sevenDowns;
  for (int i = 0; i < 7; ++i) sevenDowns += "key Down\n";
  std::string eightUps;
  for (int i = 0; i < 8; ++i) eightUps += "key Up\n";
  struct Case {
    std::string name, script, want;
    int framed;
  };
  // The name's number is top + row + 1. Nine names on eight rows allow a top of 0 or 1. After
  // eight Downs the top is 1 and row 7 shows F09; two Ups lead to row 5, so 1 + 5 + 1 gives F07.
  const Case cases[] = {
      {"down button moves top to 1", std::string(kClickDown) + ClickRow(7) + ClickRow(7), "F09.TXT", 7},
      {"down button selects the new top", std::string(kClickDown) + "key Enter\n", "F02.TXT", 0},
      {"Down from the eighth shows names 2 to 9", sevenDowns + "key Down\nkey Enter\n", "F09.TXT", 7},
      {"eighth still on the first page", sevenDowns + "key Enter\n", "F08.TXT", 7},
      {"Up within the second page", sevenDowns + "key Down\nkey Up\nkey Up\nkey Enter\n", "F07.TXT", 5},
      {"Up past the top of the second page", sevenDowns + "key Down\n" + eightUps + "key Enter\n", "F01.TXT", 0},
      {"up button back to the top", std::string(kClickDown) + kClickUp + ClickRow(0) + ClickRow(0), "F01.TXT",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.script);
    EXPECT_EQ(chosen, c.want);
    EXPECT_EQ(FramedRow(screenAtEnd), c.framed);
  }
}

TEST_F(ChooserTest, ScrollingThroughTwentyNames) {
  MakeFiles(dir, Numbered(20));
  const std::string pick = ClickRow(0) + ClickRow(0);  // double click on the top row
  const std::string down = kClickDown;
  std::string eightDowns;
  for (int i = 0; i < 8; ++i) eightDowns += "key Down\n";
  struct Case {
    std::string name, script, want;
  };
  // A page step is seven rows, so the top goes from 0 to 7 (F08). The next step would be 14 but
  // stops at 20 - 8 = 12 (F13), and one step up from there is 5 (F06). With F20 selected, that
  // step shows F06 to F13, and the selection moves to F13, the nearest name in view.
  const Case cases[] = {
      {"one page down", down + pick, "F08.TXT"},
      {"Down past the eighth row pages by seven", eightDowns + pick, "F08.TXT"},
      {"second click stops at last - 7", down + down + pick, "F13.TXT"},
      {"further clicks keep it", down + down + down + down + pick, "F13.TXT"},
      {"up button pulls the selection into view", down + down + ClickRow(7) + kClickUp + "key Enter\n", "F13.TXT"},
      {"up button from the bottom page", down + down + kClickUp + pick, "F06.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.script);
    EXPECT_EQ(chosen, c.want);
  }
}

TEST_F(ChooserTest, ClickFramesANameAndDoubleClickTakesIt) {
  MakeFiles(dir, {"a.txt", "b.txt", "c.txt"});
  // The picture is taken between the two clicks, so it shows what the first one did alone.
  Run(ClickRow(1) + "pixels one.bin\n" + ClickRow(1));
  EXPECT_EQ(chosen, "B.TXT");
  std::string one = ReadBytes(dir / "one.bin");
  ASSERT_EQ(one.size(), 64000u);
  EXPECT_EQ(FramedRow(std::vector<unsigned char>(one.begin(), one.end())), 1);

  // 0.7 s later the second click only frames the name again.
  Run(ClickRow(1) + "wait 0.7\n" + ClickRow(1) + "key Down\nkey Enter\n");
  // Down and Enter tell the two outcomes apart: C comes back when B was merely selected, while a
  // double click would already have returned B.
  EXPECT_EQ(chosen, "C.TXT");

  // A double click one pixel apart is two single clicks.
  Run(ClickRow(1) + "click 106 83\nkey Down\nkey Enter\n");
  EXPECT_EQ(chosen, "C.TXT");
}

TEST_F(ChooserTest, ButtonsActOnlyAfterRelease) {
  MakeFiles(dir, {"a.txt", "b.txt"});
  struct Case {
    std::string name;
    int x, y;  // inside the button
    std::string want;
  };
  for (const Case& c : {Case{"OK", 65 + 150, 39 + 35, "B.TXT"}, Case{"Abbruch", 65 + 150, 39 + 65, ""}}) {
    SCOPED_TRACE(c.name);
    int top = c.name == "OK" ? 39 + 25 : 39 + 55;
    std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    // The button is held for a second, with a picture taken during that time. Down comes first so
    // that OK returns B.TXT, and cancelling has a selection to discard.
    Run("key Down\nmove " + at + "\npress\npixels pressed.bin\nwait 1\nrelease\n");
    EXPECT_EQ(chosen, c.want);
    // The time is a start at 36000 seconds plus the second the button is held; an earlier end
    // would mean that the press alone had been enough.
    EXPECT_GE(timeAtEnd, 36001.0f) << "returned before the release";
    std::string pressed = ReadBytes(dir / "pressed.bin");
    ASSERT_EQ(pressed.size(), 64000u);
    std::vector<unsigned char> s(pressed.begin(), pressed.end());
    EXPECT_EQ(Pixel(s, 65 + 115, top), kDark);  // drawn sunken
    EXPECT_EQ(Pixel(s, 65 + 115, top + 20), kLight);
    EXPECT_EQ(Pixel(s, 65 + 115, top + 1), kFrame);
  }
}

TEST_F(ChooserTest, LongHostNameStaysInsideTheRowsAreaAndIsReturnedWhole) {
  MakeFiles(dir, {"a-very-long-host-name.txt", "b.txt"});
  callMask = "*.*";
  Run("key Enter\n");
  // The row cuts the name just for drawing; the result keeps all 25 characters.
  EXPECT_EQ(chosen, "A-VERY-LONG-HOST-NAME.TXT");
  for (int y = 39 + 30; y < 39 + 38; ++y) {  // the panel edge and the gap before the buttons
    for (int x = 65 + 88; x <= 65 + 96; ++x) ASSERT_NE(Pixel(screenAtEnd, x, y), kText) << x << "," << y;
  }
  EXPECT_TRUE(RowHasText(screenAtEnd, 0));
}

TEST_F(ChooserTest, ListKeepsAThousandNamesAndIgnoresTheRest) {
  std::vector<std::string> names;
  for (int i = 0; i < 1005; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "N%04d.DAT", i);
    names.push_back(buf);
  }
  MakeFiles(dir, names);
  callMask = "*.DAT";
  auto downs = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key Down\n";
    return s + "key Enter\n";
  };
  // The list starts on index 0, so 998 Downs reach index 998 and 999 reach index 999, the last of
  // a thousand.
  Run(downs(998));
  std::string secondLast = chosen;
  Run(downs(999));
  std::string last = chosen;
  Run(downs(1010));
  // The first check proves that the list really goes on to the thousandth name, the second that
  // eleven more Downs don't get past it, although 1005 files match. The runs are compared with
  // each other, so the test doesn't depend on which thousand names are kept.
  EXPECT_NE(secondLast, last);
  EXPECT_EQ(chosen, last);
  // At the end of the list the last name stands in the bottom row.
  EXPECT_EQ(FramedRow(screenAtEnd), 7);
  EXPECT_TRUE(fs::exists(dir / last));
}

}  // namespace
