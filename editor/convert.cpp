// Menu action 4: a copy of a font under a new name, in the file type of that
// name, with a new height, width and spacing. Every glyph is drawn with the
// text renderer into a cell of the new size, centred, and read back from the
// frame buffer row by row, so growing adds blank rows and columns around the
// glyph and shrinking cuts them off on both sides.
#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/font.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/video.h"

namespace ed {

namespace {

// The cell is drawn and read back at (100, 100).
constexpr int kCellLeft = 100, kCellTop = 100;
// Drawn and read back in the editing screen's colours.
constexpr int kBoxColour = screen::kClearColour;
constexpr int kInkColour = screen::kSetColour;
// A GL2 glyph is read back whole: one byte, 8 columns.
constexpr int kByteColumns = 8;
// The most rows a font file read by the loader can have.
constexpr int kMaxFileRows = 31;

// The value kept when an answer is out of range: the font's own value, unless
// a damaged header gives one that no cell can be made of; that one is brought
// into the question's range.
int Kept(int old, int usableLow, int usableHigh, int low, int high) {
  if (old >= usableLow && old <= usableHigh) return old;
  return std::clamp(old, low, high);
}

// The glyph table of the target: each glyph drawn at the offsets and read
// back through the capture window. `newWidth` becomes 8 after the first glyph
// of a GL2 source, which is read back whole and not centred horizontally.
std::string CaptureGlyphs(bool variableSource, bool variableTarget, int newHeight, int newWidth) {
  // The quotients are cut toward zero: -1.5 gives -1.
  const int xOffset = kCellLeft + static_cast<int>((newWidth - state.width) / 2.0);
  const int yOffset = kCellTop + static_cast<int>((newHeight - state.height) / 2.0);
  const uint8_t* segment = machine::SegmentA000();
  const screen::BitOrder order = variableTarget ? screen::BitOrder::LeftmostLow : screen::BitOrder::LeftmostHigh;
  const std::string record = DrawableRecord(state.fontRecord);  // a font of 1 or 2 rows too
  std::string glyphs;
  glyphs.reserve(256 * static_cast<size_t>(newHeight));
  for (int code = 0; code < 256; ++code) {
    FillBox(kCellLeft, kCellTop, newWidth + kCellLeft - 1, newHeight + kCellTop - 1, kBoxColour);
    const std::string text(1, static_cast<char>(code));
    if (variableSource) {
      DrawTextProp(kCellLeft, yOffset, kInkColour, text, record);
      newWidth = kByteColumns;
    } else {
      DrawText(xOffset, yOffset, kInkColour, text, record);
    }
    const int columns = std::min(newWidth, kByteColumns);
    for (int y = kCellTop; y < newHeight + kCellTop; ++y)
      glyphs += static_cast<char>(screen::PackRow(segment, 320 * y + kCellLeft, columns, order));
  }
  return glyphs;
}

}  // namespace

void ActionConvert() {
  using machine::Cp437;
  state.fontName = PickFont(allFontsPattern);
  // The source is read whole before any question, and before anything is
  // written: converting in place is allowed.
  if (state.fontName.empty() || !LoadChosenFont(state.fontName, state.fontRecord)) return;
  DrawTextFrame(12);
  machine::PrintLine("Die Schrift " + state.fontName + " wird jetzt umgewandelt.");
  machine::PrintLine("Bei Konvertierung zwischen den Formaten bitte mit Endung eingeben.");

  state.fileName = machine::LineInput("Neuer Dateiname: ");
  if (state.fileName.empty()) return;
  state.fileName = HasDot(state.fileName) ? UpperCase(state.fileName) : WithSourceExtension(state.fileName, state.fontName);  // the same type
  if (machine::FileLength(state.fileName) >= 0) {
    machine::PrintLine(Cp437("Soll diese Datei wirklich überschrieben werden? (j/N)"));
    state.answer = machine::KeyWait();
    if (state.answer != "j") return;
  }

  state.height = FontByte(state.fontRecord, 1);
  state.width = FontByte(state.fontRecord, 2);
  state.spacing = FontByte(state.fontRecord, 3);
  const bool variableSource = IsVariableFontName(state.fontName);
  machine::PrintLine(Cp437("Höhe der Buchstaben:") + machine::FormatInt(state.height));
  machine::PrintLine((variableSource ? "Breite des Leerzeichens:" : "Breite der Buchstaben:") + machine::FormatInt(state.width));
  machine::PrintLine("Platz zwischen den Buchstaben:" + machine::FormatInt(state.spacing));

  const int newHeight = AskNumber(Cp437("neue Höhe: "), 3, 20, Kept(state.height, 1, kMaxFileRows, 3, 20));
  int newWidth = kByteColumns;
  int newSpacing = 1;  // a raw FNT file stands for spacing 1
  if (!IsRawFontName(state.fileName)) {
    // A GL2 source's width is its space width, which only goes to the header.
    // A header cut short reads as -1, which no header byte can hold.
    const int keptWidth = variableSource ? Kept(state.width, 0, 255, 2, 8) : Kept(state.width, 1, kByteColumns, 2, 8);
    newWidth = AskNumber("neue Breite: ", 2, 8, keptWidth);
    newSpacing = AskNumber("neuer Platz: ", 0, 10, Kept(state.spacing, 0, 255, 0, 10));
  }

  machine::PrintLine();
  machine::PrintLine(Cp437("Konvertierung läuft..."));
  SetScreen(kScreen320x200);
  const bool variableTarget = IsVariableFontName(state.fileName);
  const std::string glyphs = CaptureGlyphs(variableSource, variableTarget, newHeight, newWidth);
  std::string output;
  if (!IsRawFontName(state.fileName)) {
    output += static_cast<char>(newHeight);
    output += static_cast<char>(variableTarget ? newWidth : FixedGlyphWidth(newWidth, glyphs));
    output += static_cast<char>(newSpacing);
  }
  output += glyphs;

  // Written whole through a temporary file, so a failed write keeps the old file.
  if (!machine::WriteFileBytes(state.fileName, output)) ShowSaveFailure();
  state.fontRecord.clear();
}

}  // namespace ed
