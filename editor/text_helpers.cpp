// Output and question helpers that all editor screens share: the text frame
// with its window, BIOS text at a character position, numeric questions and
// the one-line failure notice.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/video.h"

namespace ed {

namespace {

constexpr char kBoxHorizontal = '\xC4';  // ─
constexpr char kBoxVertical = '\xB3';    // │
constexpr int kFailureColour = 12;       // light red
constexpr int kWindowColumns = 75;       // the text window of DrawTextFrame

// The number an answer stands for: empty is 0; nullopt when it is no number.
std::optional<double> ParseNumber(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0.0;
  std::string number = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (number.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  if (number.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

void PrintAt(int row, int column, const std::string& text, int colour) {
  machine::BiosWriteString(row - 1, column - 1, static_cast<uint8_t>(colour), text);
}

void DrawTextFrame(int colour) {
  machine::ResetWindow();
  machine::Color(colour, 0);
  const std::string rule(78, kBoxHorizontal);
  machine::Locate(1, 1);
  machine::Print("\xDA" + rule + "\xBF");  // ┌ ┐
  const std::string side = kBoxVertical + std::string(78, ' ') + kBoxVertical;
  for (int row = 2; row <= 24; ++row) {
    machine::Locate(row, 1);
    machine::Print(side);
  }
  machine::Locate(25, 1);
  machine::Print("\xC0" + rule + "\xD9");  // └ ┘
  machine::SetWindow(3, 23, 4, 78);
}

int AskNumber(const std::string& prompt, int low, int high, int fallback) {
  std::optional<double> value;
  while (!(value = ParseNumber(machine::LineInput(prompt)))) {
    // Not a number at all: the question is asked again.
  }
  double rounded = std::nearbyint(*value);  // halves go to the even neighbour
  if (rounded < low || rounded > high) return fallback;
  return static_cast<int>(rounded);
}

void ShowFailure(const std::string& cp437Line) {
  if ((machine::GetVideoMode() & 0xFF) == machine::kMode320x200x256) {
    // On the graphics screen: centred on the middle row of the BIOS grid.
    int column = 1 + (40 - static_cast<int>(cp437Line.size())) / 2;
    PrintAt(13, column < 1 ? 1 : column, cp437Line, kFailureColour);
  } else {
    // On the cursor's row, from the cursor when the line fits there, else as
    // far right as it fits: with no line feed nothing above it scrolls away,
    // and a font list stays readable.
    int foreground = machine::ForegroundColor();
    const int length = static_cast<int>(cp437Line.size());
    if (machine::CursorCol() + length > kWindowColumns - 1) {
      machine::Locate(machine::CursorRow(), std::max(1, kWindowColumns - 1 - length));
    }
    machine::Color(kFailureColour);
    machine::Print(cp437Line);
    machine::Color(foreground);
  }
  machine::KeyWaitOrCloseRequest();  // the editing screen answers a close request
  machine::DropUnseenButtonChanges();  // a click on the message is not one on the screen after it
}

void ShowSaveFailure() { ShowFailure(machine::Cp437("Datei konnte nicht gespeichert werden!")); }

}  // namespace ed
