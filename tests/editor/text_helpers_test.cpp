// PrintAt, DrawTextFrame, the numeric questions and the failure line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/pc.h"
#include "tests/editor/editor_test_util.h"

namespace {

using edtest::TextRow;

class TextHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::AttachHost(nullptr);
    machine::ResetPc(machine::PcConfig{});
  }
};

TEST_F(TextHelpersTest, FrameFillsTheScreenAndOpensTheWindowInside) {
  ed::DrawTextFrame(14);
  EXPECT_EQ(TextRow(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  for (int row : {2, 13, 24}) EXPECT_EQ(TextRow(row), "\xB3" + std::string(78, ' ') + "\xB3");
  EXPECT_EQ(TextRow(25), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(edtest::TextAttr(25, 80), 0x0E);
  // Text goes on at the window's top left, screen row 3, column 4, in the frame colour.
  machine::Print("X");
  EXPECT_EQ(TextRow(3)[3], 'X');
  EXPECT_EQ(edtest::TextAttr(3, 4), 0x0E);
  // A line of 75 characters fills the window row without touching the frame.
  machine::Locate(2, 1);
  machine::Print(std::string(75, '#'));
  EXPECT_EQ(TextRow(4).substr(0, 4), "\xB3  #");
  EXPECT_EQ(TextRow(4).substr(77), "# \xB3");
}

TEST_F(TextHelpersTest, PrintAtCountsCellsOfTheBiosGrid) {
  ed::SetScreen(13);
  ed::PrintAt(1, 1, "A", 15);
  ed::PrintAt(23, 25, "Bc", 10);
  const edtest::Screen screen = edtest::LiveScreen();
  EXPECT_TRUE(edtest::ShowsText(screen, 1, 1, "A", 15));
  EXPECT_TRUE(edtest::ShowsText(screen, 23, 25, "Bc", 10));  // x = 192, y = 176
  EXPECT_NE(screen.At(192 + 2, 176 + 1), 0);
}

// Results of one headless run of AskNumber per case.
struct NumberCase {
  std::vector<const char*> lines;  // typed answers; all but the last are refused
  int low, high, fallback;
  int expected;
};

const std::vector<NumberCase>& NumberCases() {
  static const std::vector<NumberCase> cases = {
      {{""}, 3, 20, 16, 16},  // height: Enter
      {{"2"}, 3, 20, 16, 16},
      {{"21"}, 3, 20, 16, 16},
      {{"3"}, 3, 20, 16, 3},
      {{"20"}, 3, 20, 16, 20},
      {{" 7 "}, 3, 20, 16, 7},
      {{"3.5"}, 3, 20, 16, 4},  // halves go to the even neighbour
      {{"4.5"}, 3, 20, 16, 4},
      {{"2.5"}, 3, 20, 16, 16},  // 2 is out of range
      {{"1e1"}, 3, 20, 16, 10},
      {{"abc", "x5", "-", "5"}, 3, 20, 16, 5},  // no number: asked again
      {{""}, 2, 8, 8, 8},                       // width: Enter
      {{""}, 1, 20, 3, 3},                      // space width: Enter
      {{""}, 0, 10, 1, 0},                      // spacing: Enter is 0, inside the range
      {{"11"}, 0, 10, 1, 1},
      {{"-1"}, 0, 10, 1, 1},
  };
  return cases;
}

std::vector<int> numberResults;
int promptRows = 0;

int AskAllNumbers() {
  ed::DrawTextFrame(10);
  for (const NumberCase& c : NumberCases()) {
    numberResults.push_back(ed::AskNumber("Zahl: ", c.low, c.high, c.fallback));
  }
  return 0;
}

TEST(AskNumberTest, RangesDefaultsAndRetries) {
  std::string script;
  for (const NumberCase& c : NumberCases()) {
    for (const char* line : c.lines) script += std::string("line ") + line + "\n";
  }
  numberResults.clear();
  HeadlessRun run = RunHeadless(AskAllNumbers, script, MakeTempDir("ask_number"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(numberResults.size(), NumberCases().size());
  for (size_t i = 0; i < numberResults.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + ", last answer '" + NumberCases()[i].lines.back() + "'");
    EXPECT_EQ(numberResults[i], NumberCases()[i].expected);
  }
}

int AskOnceWithRetries() {
  ed::DrawTextFrame(10);
  ed::AskNumber(machine::Cp437("Höhe der Buchstaben           (3 bis 20): "), 3, 20, 16);
  promptRows = 0;
  for (int row = 3; row <= 23; ++row) promptRows += TextRow(row).substr(3, 6) == machine::Cp437("Höhe d");
  return 0;
}

TEST(AskNumberTest, LettersRepeatThePromptOnTheNextLine) {
  HeadlessRun run = RunHeadless(AskOnceWithRetries, "line zwölf\nline x\nline 12\n", MakeTempDir("ask_again"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(promptRows, 3);
}

edtest::Screen failureScreen;
std::string firstRow, lastRow;
const std::string kLongLine = machine::Cp437("Diese Schrift passt nicht in den Editor (bis 20 hoch, bis 8 breit).");

int FailOnGraphicsThenText() {
  ed::SetScreen(13);
  ed::ShowFailure(machine::Cp437("Datei konnte nicht gespeichert werden!"));
  failureScreen = edtest::LiveScreen();
  ed::SetScreen(0);
  ed::DrawTextFrame(10);
  machine::Print("abc");
  ed::ShowFailure(machine::Cp437("Schrift lässt sich nicht löschen!"));
  // Where the font list leaves the cursor: its last window row, column 11.
  machine::Locate(21, 11);
  ed::ShowFailure(kLongLine);
  firstRow = TextRow(3);
  lastRow = TextRow(23);
  return 0;
}

TEST(ShowFailureTest, OneLineThenAKeyOnEitherScreen) {
  // Each notice waits for its key: without the three keys the run would stall.
  HeadlessRun run = RunHeadless(FailOnGraphicsThenText, "key x\nkey Enter\nkey y\n", MakeTempDir("failure"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(edtest::ShowsText(failureScreen, 13, 2, machine::Cp437("Datei konnte nicht gespeichert werden!"), 12));
  // On the cursor's row, after what stands there, with no line feed: nothing scrolls.
  EXPECT_EQ(firstRow.substr(3, 36), "abc" + machine::Cp437("Schrift lässt sich nicht löschen!"));
  // Too long for the rest of the row: as far right as it fits, before the window's last column.
  EXPECT_EQ(lastRow.substr(3 + 74 - 1 - kLongLine.size(), kLongLine.size() + 1), kLongLine + " ");
}

}  // namespace
