// Menu actions 1, 2 and 3: a new fixed-width font, a new variable-width font,
// and editing an existing font. Each settles the target name and the header
// values, shows the font on the editing screen and saves what it shows.
#include <exception>
#include <string>

#include "editor/editor.h"
#include "editor/recovery.h"
#include "lib/editor/editor_lib.h"
#include "lib/font.h"
#include "machine/close_request.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/input.h"

namespace ed {

namespace {

constexpr int kFixed = 1, kVariable = 2;
constexpr int kVariableCellWidth = 8;
// What the editing screen can hold apart: cells of at most 8 x 20 pixels.
constexpr int kMaxHeight = 20, kMaxCellWidth = 8;

const char* const kNamePrompt = "Geben Sie einen neuen Dateinamen ein: ";
const char* const kExistingFiles = "Diese Dateien existieren bereits.";
const char* const kHeightPrompt = "Höhe der Buchstaben           (3 bis 20): ";
const char* const kWidthPrompt = "Breite der Buchstaben          (2 bis 8): ";
const char* const kSpaceWidthPrompt = "Breite des Leerzeichens       (1 bis 20): ";
const char* const kSpacingPrompt = "Platz zwischen den Buchstaben (0 bis 10): ";
const char* const kDoesNotFit = "Diese Schrift passt nicht in den Editor (bis 20 hoch, bis 8 breit).";

bool FileExists(const std::string& name) { return machine::FileLength(name) >= 0; }

// A one-key question: the text on its own line, then one key without echo.
std::string AskKey(const char* question) {
  machine::PrintLine(machine::Cp437(question));
  return machine::KeyWait();
}

// Header, then 256 blank glyphs.
std::string BlankFontRecord(int glyphHeight, int glyphWidth, int glyphSpacing) {
  std::string record{static_cast<char>(glyphHeight), static_cast<char>(glyphWidth), static_cast<char>(glyphSpacing)};
  record.append(static_cast<size_t>(256 * glyphHeight), '\0');
  return record;
}

// Lists the existing files of `patterns`, if there are any.
void ShowExistingFiles(const std::string& patterns) {
  if (MatchingFiles(patterns).empty()) return;
  ListMatchingFiles(patterns);
  machine::PrintLine();
  machine::PrintLine(machine::Cp437(kExistingFiles));
}

// How a typed name with a dot is taken: upper-cased (action 1) or as typed.
enum class DottedName { UpperCase,
                        AsTyped };

// After a failed save: another name for the next save, typed on the editing
// screen. Empty keeps the old name; the rules of the action that opened the
// screen complete the answer. False on Esc, and when the name is another
// existing file that is not to be replaced.
bool AskNewTargetName(DottedName dotted) {
  std::string typed;
  if (!AskOnEditingScreen("Neuer Name: ", typed)) return false;
  if (typed.empty()) return true;
  std::string name = typed;
  if (!HasDot(typed)) {
    name = WithSourceExtension(typed, state.fileName);
  } else if (dotted == DottedName::UpperCase) {
    name = UpperCase(typed);
  }
  // Another existing font is only replaced on "j", as at the start.
  if (FileExists(name) && machine::ResolveExisting(name) != machine::ResolveExisting(state.fileName) &&
      !ConfirmOnEditingScreen("Datei überschreiben? (j/N)")) {
    return false;
  }
  state.fileName = name;
  return true;
}

// Shows the font on the editing screen and writes what it shows when the
// user chose to save. A save that fails keeps the work: after its message the
// editing screen is back, and the next save first asks for another name.
// `askBeforeReplacing`: a new font reopened from its recovery copy, whose
// name may have come to another file since; the first save asks before it
// replaces one.
void EditUntilSavedOrCancelled(int fontType, int cellWidth, DottedName dotted, bool askBeforeReplacing) {
  int choice = EditFont(fontType, cellWidth, state.height, state.width, state.spacing, state.fontRecord);
  while (choice != 0) {
    if (askBeforeReplacing && FileExists(state.fileName) && !ConfirmOnEditingScreen("Datei überschreiben? (j/N)")) {
      askBeforeReplacing = false;  // the name question asks about other files itself
      do {
        choice = ResumeEditFont(cellWidth, state.height);
      } while (choice != 0 && !AskNewTargetName(dotted));
      continue;
    }
    askBeforeReplacing = false;
    recovery::Freeze();  // the save marks the cells
    if (SaveFontFromScreen(state.fileName, cellWidth, state.height, state.width, state.spacing)) return;
    ShowSaveFailure();
    do {
      choice = ResumeEditFont(cellWidth, state.height);
    } while (choice != 0 && !AskNewTargetName(dotted));
  }
}

// The name rules of the action that opened the screen.
DottedName DottedNameOf(int action) { return action == 1 ? DottedName::UpperCase : DottedName::AsTyped; }

// The editing screen holds work that closing the window must not drop
// unasked, and that a recovery copy keeps until it is saved or dropped.
void EditAndSave(int action, int fontType, int cellWidth, bool recovered = false) {
  machine::HearCloseRequests(true);
  recovery::Arm(action, fontType, cellWidth, recovered);
  {
    // Ended from outside (a signal, the PC switched off): the copy is
    // written from the glyphs as they stand.
    struct WayOut {
      ~WayOut() {
        if (std::uncaught_exceptions() > 0) recovery::FlushOnTheWayOut();
      }
    } wayOut;
    EditUntilSavedOrCancelled(fontType, cellWidth, DottedNameOf(action), recovered && action != 3);
  }
  recovery::Discard();  // saved, or dropped on purpose
  machine::HearCloseRequests(false);  // a request that came meanwhile ends the program now
}

}  // namespace

void ActionNewFixed() {
  DrawTextFrame(10);
  ShowExistingFiles(allFontsPattern);
  state.fileName = machine::LineInput(machine::Cp437(kNamePrompt));
  if (state.fileName.empty()) return;
  if (HasDot(state.fileName)) {
    state.fileName = UpperCase(state.fileName);
  } else {
    state.answer = AskKey("Soll diese Schrift im Binärformat FNT gespeichert werden? (J/n)");
    state.fileName += state.answer == "n" ? ".GL1" : ".FNT";
  }
  if (FileExists(state.fileName)) {
    state.answer = AskKey("Soll die bereits existierende Datei überschrieben werden? (j/N)");
    if (state.answer != "j") return;
  }
  state.height = AskNumber(machine::Cp437(kHeightPrompt), 3, 20, 16);
  if (IsRawFontName(state.fileName)) {
    state.width = 8;
    state.spacing = 1;
  } else {
    state.width = AskNumber(machine::Cp437(kWidthPrompt), 2, 8, 8);
    state.spacing = AskNumber(machine::Cp437(kSpacingPrompt), 0, 10, 1);
  }
  state.fontRecord = BlankFontRecord(state.height, state.width, state.spacing);
  EditAndSave(1, kFixed, state.width);
}

void ActionNewVariable() {
  DrawTextFrame(10);
  ShowExistingFiles("*.GL2");
  state.fileName = machine::LineInput(machine::Cp437(kNamePrompt));
  if (state.fileName.empty()) return;
  if (!HasDot(state.fileName)) state.fileName += ".GL2";
  if (FileExists(state.fileName)) {
    state.answer = AskKey("Soll diese Datei überschrieben werden? (j/N)");
    if (state.answer != "j") return;
  }
  state.height = AskNumber(machine::Cp437(kHeightPrompt), 3, 20, 16);
  state.width = AskNumber(machine::Cp437(kSpaceWidthPrompt), 1, 20, 3);
  state.spacing = AskNumber(machine::Cp437(kSpacingPrompt), 0, 10, 1);
  state.fontRecord = BlankFontRecord(state.height, state.width, state.spacing);
  EditAndSave(2, kVariable, kVariableCellWidth);
}

void ActionEdit() {
  state.fontName = PickFont(allFontsPattern);
  if (state.fontName.empty() || !LoadChosenFont(state.fontName, state.fontRecord)) return;
  state.height = FontByte(state.fontRecord, 1);
  state.width = FontByte(state.fontRecord, 2);
  state.spacing = FontByte(state.fontRecord, 3);
  const bool variable = IsVariableFontName(state.fontName);
  // Taller or wider cells would overlap on the editing screen; a damaged
  // header could give no rows at all. Refused before any question.
  const bool fits = state.height >= 1 && state.height <= kMaxHeight && state.spacing >= 0 &&
                    (variable || (state.width >= 1 && state.width <= kMaxCellWidth));
  if (!fits) {
    ShowFailure(machine::Cp437(kDoesNotFit));
    return;
  }
  state.fileName = machine::LineInput(machine::Cp437("Neuer Dateiname oder Enter: "));
  if (state.fileName.empty()) state.fileName = state.fontName;
  state.fileName = WithSourceExtension(state.fileName, state.fontName);
  // Saving under the font's own name is the action's normal use; another
  // font of the new name is only replaced on "j".
  if (FileExists(state.fileName) && machine::ResolveExisting(state.fileName) != machine::ResolveExisting(state.fontName)) {
    state.answer = AskKey("Soll die bereits existierende Datei überschrieben werden? (j/N)");
    if (state.answer != "j") return;
  }
  EditAndSave(3, variable ? kVariable : kFixed, variable ? kVariableCellWidth : state.width);
}

void ReopenRecovered(const recovery::Copy& copy) {
  state.fileName = copy.fileName;
  state.fontName = copy.fileName;
  state.height = copy.height;
  state.width = copy.width;
  state.spacing = copy.spacing;
  state.fontRecord = {static_cast<char>(copy.height), static_cast<char>(copy.width), static_cast<char>(copy.spacing)};
  state.fontRecord += copy.glyphs;
  EditAndSave(copy.action, copy.fontType, copy.cellWidth, true);
}

}  // namespace ed
