#pragma once
// The recovery copy of the font on the editing screen: while the screen
// holds glyphs that differ from what it started with, the font as it stands
// (name, type, header, all 256 glyphs) is kept in a file of the folder that
// no DOS program lists, written whole within moments of every change and at
// once when the program is ended from outside; a save or a confirmed cancel
// removes it. The next start offers each copy it finds.
#include <optional>
#include <string>
#include <vector>

namespace ed::recovery {

// What reopens an editing screen as it was.
struct Copy {
  int action = 0;    // the menu action that opened the screen: 1, 2 or 3 (its name rules)
  int fontType = 0;  // 1 fixed width, 2 variable width
  int cellWidth = 0, height = 0, width = 0, spacing = 0;
  std::string fileName;  // the target, a CP437 DOS name
  std::string glyphs;    // 256 glyphs of `height` rows, in the bit order of the font type
};

// The file's bytes, and a copy from them; nullopt for a damaged file.
std::string Encode(const Copy& copy);
std::optional<Copy> Decode(const std::string& bytes);

// The host name of the copy for the target `fileName`.
std::string FileNameFor(const std::string& fileName);
// The copies in the current folder, by file name.
std::vector<std::string> CopiesInFolder();
std::optional<Copy> ReadCopy(const std::string& copyFileName);
void RemoveCopy(const std::string& copyFileName);

// An editing session. Arm before the editing screen is painted; the screen
// calls ScreenPainted once it shows the font. A recovered session starts as
// changed. The target name, height, width and spacing are taken from the
// editor state at every write, so a new name after a failed save is kept.
void Arm(int action, int fontType, int cellWidth, bool startsChanged);
void ScreenPainted();
// Whether the session started from a recovery copy (it counts as changed).
bool StartedChanged();
// At a poll with no button held: writes the copy when it is due.
void Tick();
// Writes the copy now, if the glyphs differ from the start.
void Flush();
// The screen is about to show something else over the glyphs (a save's
// marks, a message, the key help): written now, and kept as it is until
// Thaw, when the glyphs are back.
void Freeze();
void Thaw();
// The work is saved or dropped on purpose: the copy goes, the session ends.
void Discard();
// The program ends on its way out of a session (a signal, the PC switched
// off): the copy is written from the glyphs as they stand, once.
void FlushOnTheWayOut();

// While the glyph editor is open, the cells of the editing screen are in its
// saved screen, and the open glyph is on its grid.
struct OpenGlyph {
  int code;
  const std::string* savedTop;     // the first 32000 bytes of the editing screen
  const std::string* savedBottom;  // the rest
  std::vector<uint8_t> (*readGrid)(int cellWidth, int height);  // row bits, index 1..height
};
// Registers the open glyph for the life of the object; on the way out of the
// program (an exception passing), it writes the copy first.
class OpenGlyphGuard {
 public:
  explicit OpenGlyphGuard(const OpenGlyph& glyph);
  ~OpenGlyphGuard();
  OpenGlyphGuard(const OpenGlyphGuard&) = delete;
  OpenGlyphGuard& operator=(const OpenGlyphGuard&) = delete;
};

// Asks for each copy of the folder before the main menu (on the text screen);
// "j" reopens its editing screen through `reopen`, any other key removes it.
// A damaged copy is removed with one line.
void OfferCopies(void (*reopen)(const Copy& copy));

}  // namespace ed::recovery
