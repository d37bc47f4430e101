// Input scripts as people write them, kept as files in tests/hosts/inputs/:
// one row a file, with the steps it must give or the error it must name.
// Every file of inputs/ has its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "hosts/headless/script.h"

namespace {

namespace fs = std::filesystem;
using machine::script::Step;
using machine::script::StepKind;

const fs::path kInputs = fs::path(GLYPHRA_SOURCE_DIR) / "tests" / "hosts" / "inputs";

struct Case {
  const char* file;
  const char* steps;  // each step "line: what" on a line of its own, or the error
};

const Case kCases[] = {
    // press and release take a button only; a position is a move of its own.
    {"press_at_a_position.txt", "Zeile 1: press nimmt left, right oder middle"},
    {"release_at_a_position.txt", "Zeile 2: release nimmt left, right oder middle"},
    {"click_at_a_position.txt", "1: move 100 50\n1: press 1\n1: release 1\n"},
    {"click_with_one_coordinate.txt", "Zeile 1: click nimmt [left|right|middle] [X Y]"},
    {"drag_with_the_right_button.txt", "1: move 10 20\n2: press 2\n3: move 60 40\n4: release 2\n"},
    {"move_too_far.txt", "Zeile 1: \"100001 0\" sind keine Koordinaten"},
    // A byte-order mark, then CR LF, CR and LF.
    {"mixed_line_ends.txt", "1: key 0d\n2: wait 500000\n3: type 61 62\n"},
};

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02x", byte);
    hex += digits;
  }
  return hex;
}

std::string Describe(const std::vector<Step>& steps) {
  std::string text;
  for (const Step& step : steps) {
    text += std::to_string(step.line) + ": ";
    switch (step.kind) {
      case StepKind::Key: text += "key" + Hex(step.key); break;
      case StepKind::Type: text += "type" + Hex(step.key); break;
      case StepKind::Move: text += "move " + std::to_string(step.x) + " " + std::to_string(step.y); break;
      case StepKind::Press: text += "press " + std::to_string(step.button); break;
      case StepKind::Release: text += "release " + std::to_string(step.button); break;
      case StepKind::Wait: text += "wait " + std::to_string(step.microseconds); break;
      default: text += "other"; break;
    }
    text += "\n";
  }
  return text;
}

TEST(ScriptInputsTest, EachScriptGivesWhatItsRowSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(kInputs / c.file, std::ios::binary);
    ASSERT_TRUE(in) << "missing";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Step> steps;
    std::string error;
    const bool read = machine::script::ParseScript(text, steps, error);
    EXPECT_EQ(read ? Describe(steps) : error, c.steps);
    if (!read) {
      EXPECT_TRUE(steps.empty());
    }
  }
}

TEST(ScriptInputsTest, EveryFileOfInputsHasItsRow) {
  std::set<std::string> named;
  for (const Case& c : kCases) {
    named.insert(c.file);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kInputs)) {
    EXPECT_TRUE(named.count(entry.path().filename().string())) << entry.path() << " has no row";
  }
}

}  // namespace
