#pragma once
// The font editor: its entry, its shared state and the procedures that
// several of its screens use. Everything lives in namespace ed, beside the
// editor's own library variants (lib/editor/editor_lib.h).
#include <cstdint>
#include <string>
#include <vector>

int RunEditor();

namespace ed {

// Editor state shared by all actions; each action assigns what it uses
// before it reads it.
struct EditorState {
  std::string fontName;         // source font chosen in the font list
  std::string fileName;         // target file name typed by the user
  std::string fontRecord;       // the font being created, edited or converted
  int height = 0, width = 0, spacing = 0;  // its header; a GL2 font's width is the space's
  std::string key;              // the last key read in the menu
  std::string answer;           // the last answer to a question
  uint32_t markedRows = 0;      // glyph editor's row markers, bit r = row r
  // The editing screen's glyph clipboard: one byte per glyph row, bit c =
  // column c; empty until a glyph is taken. It outlives each font.
  std::vector<uint8_t> glyphClipboard;
};
extern EditorState state;
// A fresh state, and the mouse's memory of its buttons forgotten.
void ResetEditorState();

// Text helpers (start-up and menu).
void DrawTextFrame(int colour);
void PrintAt(int row, int column, const std::string& text, int colour);

// Asks a numeric question until the answer is a number; out-of-range values
// give `fallback`. Empty answer counts as 0.
int AskNumber(const std::string& prompt, int low, int high, int fallback);

// Font list picker: "" on Esc or when nothing matches. At most the first 99
// names (in name order) are listed.
std::string PickFont(const std::string& pattern);
// All font files: FNT, GL1 and GL2, as DOS patterns separated by ';'.
extern const char* const allFontsPattern;
// The names matching any of the ';'-separated DOS patterns, sorted by their
// character codes, each once.
std::vector<std::string> MatchingFiles(const std::string& patterns);
// Lists those names on the console, one to a print zone.
void ListMatchingFiles(const std::string& patterns);

// Font editing screen and glyph editor.
int EditFont(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font);
void EditGlyph(int& code, int cellWidth, int height);
// Writes the file from the editing screen; false when it could not be written
// (the old file then stays as it was).
bool SaveFontFromScreen(const std::string& fileName, int cellWidth, int height, int width, int spacing);
// One German line and a key wait, for an action that could not write or delete.
void ShowFailure(const std::string& cp437Line);
// ShowFailure with "Datei konnte nicht gespeichert werden!".
void ShowSaveFailure();

// Name tests of the actions: case-sensitive, on the names as they stand.
bool HasDot(const std::string& name);
bool EndsWith(const std::string& text, const std::string& tail);
std::string UpperCase(std::string name);  // a to z only

// Menu actions.
void ActionNewFixed();      // 1
void ActionNewVariable();   // 2
void ActionEdit();          // 3
void ActionConvert();       // 4
void ActionTest();          // 5
void ActionCompare();       // 6
void ActionDelete();        // 7

}  // namespace ed
