// The font editing screen: all 256 glyphs in cells of the 320x200 screen,
// which from then on is the working copy of the font. Glyphs are opened in
// the glyph editor, cleared, mirrored, inverted and copied here; each change
// is an undo step, and glyphs go to and come from a clipboard.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "editor/glyph_commands.h"
#include "editor/glyph_history.h"
#include "editor/key_help.h"
#include "editor/recovery.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "machine/close_request.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/keys.h"
#include "machine/video.h"

namespace ed {

namespace {

using screen::CellX;
using screen::CellY;
using screen::CodeAt;
using screen::kClearColour;
using screen::kSetColour;

constexpr int kMessageColour = 12;
constexpr int kTitleColour = 10;
constexpr int kNoCharacter = 7;  // BEL: the BIOS would not draw it
constexpr int kScreenBytes = 64000;
// Questions asked on the screen cover the title on text row 20.
constexpr int kQuestionRow = 20, kQuestionColumn = 15;
// Room up to column 39: column 40 holds the frame.
constexpr size_t kQuestionRoom = 25;
// As long as a line typed on the text screen may be.
constexpr size_t kMaxAnswer = 255;

constexpr char kEsc = 27, kEnter = 13, kBackspace = 8;
using namespace machine::scan;

// How long a message over the title stays, in seconds of the clock.
constexpr float kMessageSeconds = 1.0f;
constexpr size_t kTitleWidth = 25;  // a message covers the whole title

// The names of the changes, as the undo and redo messages give them.
const char* const kNameClear = "Löschen";
const char* const kNameMirror = "Spiegeln";
const char* const kNameInvert = "Invertieren";
const char* const kNameCopy = "Kopieren";
const char* const kNameGlyphEditor = "Zeichnen";
const char* const kNamePaste = "Einfügen";

// An answer in a field of `room` characters: as typed while it fits, else
// its end behind a "«" that tells of the part scrolled out on the left.
std::string FieldText(const std::string& answer, size_t room) {
  if (answer.size() <= room) return answer + std::string(room - answer.size(), ' ');
  return "\xAE" + answer.substr(answer.size() - (room - 1));
}

const std::string& Title() {
  static const std::string title = machine::Cp437("Glyphra-Edit ···· Ixo/TR");
  return title;
}

// A number as the BASIC STR$ writes it: a blank in place of a plus sign.
std::string Str(int value) { return (value >= 0 ? " " : "") + std::to_string(value); }

// Text row 22 from column 15 has room up to column 40, where the frame runs.
constexpr size_t kPropertiesRoom = 26;

// The line as it stands in full when it fits; two-digit values that would
// run past the frame drop the blanks after the commas, and header bytes
// beyond what the editor makes take the shortest form.
std::string PropertiesLine(int fontType, int height, int width, int spacing) {
  const char* widthWord = fontType == 1 ? " breit," : " Leerz,";
  std::string line = Str(height) + " hoch," + Str(width) + widthWord + Str(spacing) + " Platz";
  line = line.substr(line.find_first_not_of(' '));
  if (line.size() > kPropertiesRoom) {
    line = std::to_string(height) + " hoch," + std::to_string(width) + widthWord + std::to_string(spacing) + " Platz";
  }
  if (line.size() > kPropertiesRoom) {
    line = std::to_string(height) + "h," + std::to_string(width) + (fontType == 1 ? "b," : "L,") + std::to_string(spacing) + "P";
  }
  return machine::Cp437(line);
}

// A message over the title that gives way to the title again once it has
// stood for a moment; the event loop's polling puts the title back.
class TitleMessage {
 public:
  void Show(const std::string& utf8) {
    std::string text = machine::Cp437(utf8);
    text.resize(std::max(text.size(), kTitleWidth), ' ');
    PrintAt(20, 15, text, kMessageColour);
    shown_ = true;
    since_ = machine::Timer();
  }
  void ExpireAfterAMoment() {
    if (!shown_) return;
    float elapsed = machine::Timer() - since_;
    if (elapsed < 0) elapsed += 86400.0f;  // past midnight
    if (elapsed < kMessageSeconds) return;
    PrintAt(20, 15, Title(), kTitleColour);
    shown_ = false;
  }

 private:
  bool shown_ = false;
  float since_ = 0;
};

// Where the user is pointing: polls keys and the mouse until a key or a
// button, keeping the character field up to date.
struct Pointing {
  std::string key;
  int buttons = 0;
  int code = 0;
};

Pointing PollPointing(int& shownCode, TitleMessage* message = nullptr) {
  MouseShow();
  MouseWaitRelease();
  Pointing p;
  do {
    if (message) message->ExpireAfterAMoment();
    recovery::Tick();
    p.key = machine::KeyPoll();
    p.buttons = MouseStatus();
    p.code = CodeAt(mouseX, mouseY);
    if (p.code != shownCode && p.code != kNoCharacter) {
      PrintAt(24, 11, std::string(1, static_cast<char>(p.code)), kSetColour);
      shownCode = p.code;
    }
  } while (p.key.empty() && p.buttons == 0 && !machine::CloseRequested());
  MouseHide();
  return p;
}

// What one editing session keeps while the caller saves or asks.
struct Session {
  std::string startPicture;  // the screen as painted from the font record
  std::string savedPicture;  // the screen when the user last chose to save
  int shownCode = 0;
  GlyphHistory history{0};
  TitleMessage message;
};
Session session;

std::string Picture() { return std::string(reinterpret_cast<const char*>(machine::SegmentA000()), kScreenBytes); }

void ShowPicture(const std::string& picture) { std::copy(picture.begin(), picture.end(), machine::SegmentA000()); }

// Whether any pixel of a glyph cell is set where it was not at the start, or
// the other way round.
bool GlyphsChanged(int cellWidth, int height) {
  if (recovery::StartedChanged()) return true;  // reopened from a recovery copy
  const uint8_t* screen = machine::SegmentA000();
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < cellWidth; ++c) {
        const int offset = 320 * (CellY(code) + r) + CellX(code) + c;
        if (offset >= kScreenBytes) continue;
        if ((screen[offset] == kSetColour) != (session.startPicture[offset] == kSetColour)) return true;
      }
    }
  }
  return false;
}

// The pixel rows of the question's text row, to put back what it covered.
std::string QuestionBand() {
  const auto* band = reinterpret_cast<const char*>(machine::SegmentA000()) + 320 * 8 * (kQuestionRow - 1);
  return std::string(band, 320 * 8);
}

void RestoreQuestionBand(const std::string& band) {
  std::copy(band.begin(), band.end(), machine::SegmentA000() + 320 * 8 * (kQuestionRow - 1));
}

// Cancelling drops all the work of the screen: when the glyphs differ from the
// start, "j" to "Änderungen verwerfen? (j/N)" must confirm it.
bool MayDropChanges(int cellWidth, int height) {
  return !GlyphsChanged(cellWidth, height) || ConfirmOnEditingScreen("Änderungen verwerfen? (j/N)");
}

void MirrorFont(int cellWidth, int height) {
  PrintAt(20, 15, machine::Cp437("Schrift wird gespiegelt! "), kMessageColour);
  MirrorGlyphs(cellWidth, height);
  PrintAt(20, 15, Title(), kTitleColour);
}

// The glyph the user points at next as the target of a copy; -1 for Esc or
// any button but the left one alone.
int ChooseCopyTarget(int& shownCode) {
  PrintAt(20, 15, machine::Cp437("Wohin kopieren?          "), kMessageColour);
  Pointing target = PollPointing(shownCode);
  PrintAt(20, 15, Title(), kTitleColour);
  // A close request copies nothing; the editing screen answers it.
  if (target.key == std::string(1, kEsc) || target.buttons >= 2 || machine::CloseRequested()) return -1;
  return target.code;
}

void DrawFrame() { DrawBox(0, 0, 319, 199, 2, -1); }

void DrawEditingScreen(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font) {
  SetScreen(kScreen320x200);
  DrawFrame();
  // A short or damaged record shows blank glyphs where its data ends.
  const std::string record = DrawableRecord(font);
  for (int code = 0; code < 256; ++code) {
    ClearGlyph(code, cellWidth, height);
    std::string text(1, static_cast<char>(code));
    if (fontType == 1) {
      DrawText(CellX(code), CellY(code), kSetColour, text, record);
    } else {
      DrawTextProp(CellX(code), CellY(code), kSetColour, text, record);
    }
  }
  PrintAt(20, 15, Title(), kTitleColour);
  PrintAt(22, 15, PropertiesLine(fontType, height, width, spacing), kSetColour);
  DrawFrame();  // a line up to column 40 cleared the frame's pixel column there
  const auto draw = [](void (*widget)(int, int, int, int, int), const screen::Rect& r) { widget(r.x1, r.y1, r.x2, r.y2, 2); };
  draw(VMenuTief, screen::kCharacterField);
  PrintAt(24, 2, machine::Cp437("Zeichen:"), kSetColour);
  draw(VMenuButton, screen::kSaveButton);
  PrintAt(24, 15, machine::Cp437("F2 Speichern"), kSetColour);
  draw(VMenuButton, screen::kCancelButton);
  PrintAt(24, 29, machine::Cp437("F10 Abbruch"), kSetColour);
}

void ShowEditingKeys() {
  ShowKeyHelp("Tasten der Schriftseite", {
                                             {"Klick, Taste", "Zeichen bearbeiten"},
                                             {"Entf", "Zeichen leeren"},
                                             {"F2", "Speichern"},
                                             {"F3", "Schrift spiegeln"},
                                             {"F4", "Schrift invertieren"},
                                             {"F5", "Zeichen kopieren"},
                                             {"F6", "Rückgängig"},
                                             {"Umschalt+F6", "Wiederholen"},
                                             {"F7", "In die Ablage"},
                                             {"F8", "Aus der Ablage"},
                                             {"Esc, F10", "Abbruch"},
                                             {"F1", "Diese Hilfe"},
                                         });
}

// The screen's event loop: 1 when the user chose to save (the screen is kept
// for ResumeEditFont), 0 when the work may be dropped.
int RunEditingScreen(int cellWidth, int height) {
  GlyphHistory& history = session.history;
  // Runs `change` on the screen and keeps what `codes` showed before it as an
  // undo step.
  const auto recorded = [&](const char* name, std::vector<int> codes, const auto& change) {
    GlyphCells before = ReadCells(std::move(codes), height);
    change();
    history.Record(name, std::move(before));
  };
  const auto editGlyph = [&](int code) {
    recorded(kNameGlyphEditor, {code}, [&] { EditGlyph(code, cellWidth, height); });
  };
  for (;;) {
    Pointing p = PollPointing(session.shownCode, &session.message);
    // A key or click read with the request is handled first; the next poll
    // comes back at once for the request.
    if (p.key.empty() && p.buttons == 0 && machine::CloseRequested()) {
      // Closing the window is cancelling the program: the same question.
      machine::TakeCloseRequest();
      if (MayDropChanges(cellWidth, height)) {
        recovery::Discard();  // dropped on purpose
        machine::EndProgram(0);
      }
      continue;
    }
    if (p.buttons != 0) {
      const int x = mouseX, y = mouseY;
      if (screen::kSaveButton.Contains(x, y)) break;
      if (screen::kCancelButton.Contains(x, y)) {
        if (MayDropChanges(cellWidth, height)) return 0;
        continue;
      }
      if (x > 100 && y > 147) continue;  // the texts of the lower right part
      editGlyph(p.code);
      continue;
    }
    const std::string& key = p.key;
    if (machine::IsExtendedKey(key, kF2)) break;
    if (key == std::string(1, kEsc) || machine::IsExtendedKey(key, kF10)) {
      if (MayDropChanges(cellWidth, height)) return 0;
    } else if (machine::IsExtendedKey(key, kDel)) {
      recorded(kNameClear, {p.code}, [&] { ClearGlyph(p.code, cellWidth, height); });
    } else if (machine::IsExtendedKey(key, kF3)) {
      recorded(kNameMirror, AllCodes(), [&] { MirrorFont(cellWidth, height); });
    } else if (machine::IsExtendedKey(key, kF4)) {
      recorded(kNameInvert, AllCodes(), [&] { InvertGlyphs(cellWidth, height); });
    } else if (machine::IsExtendedKey(key, kF5)) {
      const int target = ChooseCopyTarget(session.shownCode);
      if (target >= 0) recorded(kNameCopy, {target}, [&] { CopyGlyph(p.code, target, height); });
    } else if (machine::IsExtendedKey(key, kF6)) {
      const std::string name = history.Undo();
      if (!name.empty()) session.message.Show("Rückgängig: " + name);
    } else if (machine::IsExtendedKey(key, kShiftF6)) {
      const std::string name = history.Redo();
      if (!name.empty()) session.message.Show("Wiederholen: " + name);
    } else if (machine::IsExtendedKey(key, kF1)) {
      ShowEditingKeys();
    } else if (machine::IsExtendedKey(key, kF7)) {
      TakeGlyph(p.code, height);
    } else if (machine::IsExtendedKey(key, kF8)) {
      if (!state.glyphClipboard.empty()) recorded(kNamePaste, {p.code}, [&] { PasteGlyph(p.code, cellWidth, height); });
    } else if (key.size() == 1 && key[0] != '\0') {
      editGlyph(static_cast<unsigned char>(key[0]));
    }
  }
  session.savedPicture = Picture();
  return 1;
}

}  // namespace

int EditFont(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font) {
  DrawEditingScreen(fontType, cellWidth, height, width, spacing, font);
  recovery::ScreenPainted();
  session.startPicture = Picture();
  session.shownCode = 0;
  session.history = GlyphHistory(height);
  session.message = TitleMessage();
  return RunEditingScreen(cellWidth, height);
}

int ResumeEditFont(int cellWidth, int height) {
  ShowPicture(session.savedPicture);
  recovery::Thaw();
  return RunEditingScreen(cellWidth, height);
}

// One column left of the title's, so that a question of 26 or 27 characters
// does not wrap onto the glyph cells. A 27th character stands in column 40,
// whose last pixel column is the frame's: the frame is drawn again over it
// (the BIOS characters leave that pixel column clear).
bool ConfirmOnEditingScreen(const std::string& utf8Question) {
  recovery::Flush();  // the work as it stands, before the program waits
  const std::string band = QuestionBand();
  PrintAt(kQuestionRow, kQuestionColumn - 1, machine::Cp437(utf8Question), kMessageColour);
  DrawFrame();
  // A close request is no "j"; the editing screen then asks about it.
  const bool yes = machine::KeyWaitOrCloseRequest() == "j";
  machine::DropUnseenButtonChanges();  // a click while it asked is not one on the screen
  RestoreQuestionBand(band);
  return yes;
}

bool AskOnEditingScreen(const std::string& prompt, std::string& answer) {
  recovery::Flush();  // the work as it stands, before the program waits
  const size_t room = kQuestionRoom - prompt.size();
  PrintAt(kQuestionRow, kQuestionColumn, prompt + std::string(room, ' '), kMessageColour);
  answer.clear();
  for (;;) {
    // A close request leaves the question as Esc does.
    const std::string key = machine::KeyWaitOrCloseRequest();
    if (key.empty() || key == std::string(1, kEsc) || key == std::string(1, kEnter)) {
      machine::DropUnseenButtonChanges();  // a click while it asked is not one on the screen
      return key == std::string(1, kEnter);
    }
    if (key == std::string(1, kBackspace)) {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' && answer.size() < kMaxAnswer) {
      answer += key;
    }
    PrintAt(kQuestionRow, kQuestionColumn + static_cast<int>(prompt.size()), FieldText(answer, room), kMessageColour);
  }
}

}  // namespace ed
