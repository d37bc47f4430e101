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
  std::string fontName;                    // source font chosen in the font list
  std::string fileName;                    // target file name typed by the user
  std::string fontRecord;                  // the font being created, edited or converted
  int height = 0, width = 0, spacing = 0;  // its header; a GL2 font's width is the space's
  std::string key;                         // the last key read in the menu
  std::string answer;                      // the last answer to a question
  uint32_t markedRows = 0;                 // glyph editor's row markers, bit r = row r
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
// 1 when the user chose to save, 0 when the work may be dropped: cancelling
// a screen whose glyphs changed asks first, and so does closing the window,
// which ends the program on "j".
int EditFont(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font);
// Back on the editing screen after the caller's save failed or a question on
// it was cancelled: the screen as it was when the user chose to save.
int ResumeEditFont(int cellWidth, int height);
// A line typed on the editing screen, where the title stands: false on Esc.
bool AskOnEditingScreen(const std::string& prompt, std::string& answer);
// A one-key question over the title, "j" for yes; the title comes back after.
bool ConfirmOnEditingScreen(const std::string& utf8Question);
void EditGlyph(int& code, int cellWidth, int height);
// Writes the file from the editing screen; false when it could not be written
// (the old file then stays as it was).
bool SaveFontFromScreen(const std::string& fileName, int cellWidth, int height, int width, int spacing);
// One German line and a key wait, for an action that could not read, write or
// delete: on the graphics screen centred on its middle row; on a text screen
// on the cursor's row, with no line feed.
void ShowFailure(const std::string& cp437Line);
// ShowFailure with "Datei konnte nicht gespeichert werden!".
void ShowSaveFailure();
// The font record of `name`, chosen in the font list; false, after a line
// that says so, when the file cannot be read (no file is ever changed then).
bool LoadChosenFont(const std::string& name, std::string& record);
// `record` with zero bytes added up to its whole glyph table, and to the 771
// bytes below which the renderers draw nothing: a font of 1 or 2 rows, or
// one cut short, is drawn as far as its data goes.
std::string DrawableRecord(const std::string& record);
// The glyph width a fixed-width file is written with: `width` when it is
// 1..8, else (a space width carried over from a GL2 font) the width of the
// widest glyph of `glyphs` (rows with bit 7 leftmost), 8 when all are blank.
// So the editor can always open the file it wrote.
int FixedGlyphWidth(int width, const std::string& glyphs);

// Name tests of the actions: case-sensitive, on the names as they stand.
bool HasDot(const std::string& name);
bool EndsWith(const std::string& text, const std::string& tail);
std::string UpperCase(std::string name);  // a to z only
// What a font file's name says, the same for every action. A raw FNT file
// (the extension after the last dot is "FNT") has no header, 8 columns, and
// takes no width or spacing question; any other name gets a header.
bool IsRawFontName(const std::string& name);
// A GL2 name (last character "2"): bit 0 is the leftmost pixel, and the font
// is drawn with the variable-width renderer; every other name bit 7.
bool IsVariableFontName(const std::string& name);
// A typed name without a dot gets the last four characters of `source` (its
// dot and extension); a name with a dot stays as typed.
std::string WithSourceExtension(const std::string& typed, const std::string& source);

namespace recovery {
struct Copy;
}
// The editing screen of a recovery copy, its glyphs as changed; saved and
// cancelled as the action that made it saves and cancels.
void ReopenRecovered(const recovery::Copy& copy);

// Menu actions.
void ActionNewFixed();     // 1
void ActionNewVariable();  // 2
void ActionEdit();         // 3
void ActionConvert();      // 4
void ActionTest();         // 5
void ActionCompare();      // 6
void ActionDelete();       // 7

}  // namespace ed
