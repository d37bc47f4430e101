// The recovery copy: its file format, its session on the editing screen, and
// the question at the next start.
#include "editor/recovery.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "base/cp437.h"
#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/screen.h"
#include "machine/console.h"
#include "machine/input.h"
#include "machine/program_files.h"
#include "machine/video.h"

namespace ed::recovery {
namespace {

const char* const kMagic = "GLYPHRA-WIEDERHERSTELLUNG 1\n";
const char* const kEnd = "ENDE\n";
const char* const kPrefix = ".glyphra-recovery-";
// The largest copy: the header lines, the longest name, 256 glyphs of 20 rows.
constexpr size_t kMostCopyBytes = 8192;
constexpr int kMaxHeight = 20, kMaxCellWidth = 8;
constexpr size_t kMaxName = 1024;  // a typed name of 255 with an extension fits
// How often a poll looks whether the glyphs changed, in seconds of the clock:
// a change is written well within 2 s.
constexpr float kCheckSeconds = 0.5f;
constexpr int kScreenBytes = 64000, kHalfScreen = 32000;

screen::BitOrder OrderOf(int fontType) {
  return fontType == 2 ? screen::BitOrder::LeftmostLow : screen::BitOrder::LeftmostHigh;
}

// Reads "N N N ...\n" of `count` numbers from `bytes` at `at`, each as the
// copy is written: decimal digits with no leading zero.
bool ReadNumbers(const std::string& bytes, size_t& at, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (at + 1 < bytes.size() && bytes[at] == '0' && bytes[at + 1] >= '0' && bytes[at + 1] <= '9') return false;
    size_t digits = 0;
    long value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 6) {
      value = 10 * value + (bytes[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || at >= bytes.size()) return false;
    const char separator = i + 1 < count ? ' ' : '\n';
    if (bytes[at] != separator) return false;
    ++at;
    values[i] = static_cast<int>(value);
  }
  return true;
}

// The session on the editing screen.
struct Session {
  bool armed = false;
  bool painted = false;
  bool startsChanged = false;
  bool frozen = false;
  int action = 0, fontType = 0, cellWidth = 0;
  std::string copyName;     // the file, named after the first target
  std::string startGlyphs;  // as the screen was painted
  std::string lastGlyphs;   // as last read from the screen
  std::string written;      // what the file holds ("" none)
  float lastCheck = 0;
  const OpenGlyph* openGlyph = nullptr;
};
Session session;

// All 256 glyphs as they stand: the cells of the editing screen (from the
// glyph editor's saved screen while it is open), the open glyph from its grid.
std::string GlyphsNow() {
  const int height = state.height;
  std::vector<uint8_t> segment(65536, 0);
  const uint8_t* live = machine::SegmentA000();
  if (session.openGlyph != nullptr) {
    std::copy(session.openGlyph->savedTop->begin(), session.openGlyph->savedTop->end(), segment.begin());
    std::copy(session.openGlyph->savedBottom->begin(), session.openGlyph->savedBottom->end(), segment.begin() + kHalfScreen);
  } else {
    std::copy(live, live + kScreenBytes, segment.begin());
  }
  const screen::BitOrder order = OrderOf(session.fontType);
  const int columns = std::min(session.cellWidth, kMaxCellWidth);
  std::string glyphs;
  glyphs.reserve(static_cast<size_t>(256 * height));
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) {
      glyphs += static_cast<char>(screen::PackRow(segment.data(), 320 * (screen::CellY(code) + r) + screen::CellX(code), columns, order));
    }
  }
  if (session.openGlyph != nullptr) {
    const std::vector<uint8_t> rows = session.openGlyph->readGrid(session.cellWidth, height);
    for (int r = 0; r < height; ++r) {
      uint8_t packed = 0;
      for (int c = 0; c < columns; ++c) {
        if ((rows[static_cast<size_t>(r) + 1] >> c) & 1) packed |= order == screen::BitOrder::LeftmostLow ? (1u << c) : (0x80u >> c);
      }
      glyphs[static_cast<size_t>(session.openGlyph->code * height + r)] = static_cast<char>(packed);
    }
  }
  return glyphs;
}

// Keeps the file in step with `glyphs`: written while they differ from the
// start, removed when they are back to it.
void Keep(const std::string& glyphs) {
  const bool changed = session.startsChanged || glyphs != session.startGlyphs;
  if (!changed) {
    if (!session.written.empty() && machine::DeleteProgramFile(session.copyName)) session.written.clear();
    return;
  }
  Copy copy;
  copy.action = session.action;
  copy.fontType = session.fontType;
  copy.cellWidth = session.cellWidth;
  copy.height = state.height;
  copy.width = state.width;
  copy.spacing = state.spacing;
  copy.fileName = state.fileName;
  copy.glyphs = glyphs;
  const std::string bytes = Encode(copy);
  if (bytes == session.written) return;
  if (machine::WriteProgramFile(session.copyName, bytes)) session.written = bytes;
}

bool Active() { return session.armed && session.painted; }

}  // namespace

std::string Encode(const Copy& copy) {
  std::string bytes = kMagic;
  bytes += std::to_string(copy.action) + " " + std::to_string(copy.fontType) + " " + std::to_string(copy.cellWidth) + " " +
           std::to_string(copy.height) + " " + std::to_string(copy.width) + " " + std::to_string(copy.spacing) + "\n";
  bytes += std::to_string(copy.fileName.size()) + "\n" + copy.fileName + "\n";
  bytes += copy.glyphs;
  bytes += kEnd;
  return bytes;
}

std::optional<Copy> Decode(const std::string& bytes) {
  const std::string magic = kMagic;
  if (bytes.compare(0, magic.size(), magic) != 0) return std::nullopt;
  size_t at = magic.size();
  int v[6];
  if (!ReadNumbers(bytes, at, v, 6)) return std::nullopt;
  Copy copy;
  copy.action = v[0];
  copy.fontType = v[1];
  copy.cellWidth = v[2];
  copy.height = v[3];
  copy.width = v[4];
  copy.spacing = v[5];
  const bool fits = copy.action >= 1 && copy.action <= 3 && (copy.fontType == 1 || copy.fontType == 2) &&
                    copy.cellWidth >= 1 && copy.cellWidth <= kMaxCellWidth && copy.height >= 1 &&
                    copy.height <= kMaxHeight && copy.width <= 255 && copy.spacing <= 255;
  if (!fits) return std::nullopt;
  int nameLength = 0;
  if (!ReadNumbers(bytes, at, &nameLength, 1) || nameLength < 1 || static_cast<size_t>(nameLength) > kMaxName) return std::nullopt;
  const size_t glyphBytes = static_cast<size_t>(256 * copy.height);
  const std::string end = kEnd;
  if (bytes.size() != at + static_cast<size_t>(nameLength) + 1 + glyphBytes + end.size()) return std::nullopt;
  copy.fileName = bytes.substr(at, static_cast<size_t>(nameLength));
  at += static_cast<size_t>(nameLength);
  if (bytes[at] != '\n' || copy.fileName.find('\0') != std::string::npos) return std::nullopt;
  ++at;
  copy.glyphs = bytes.substr(at, glyphBytes);
  if (bytes.compare(at + glyphBytes, end.size(), end) != 0) return std::nullopt;
  return copy;
}

std::string FileNameFor(const std::string& fileName) {
  // FNV-1a of the name as DOS compares it: without case.
  uint64_t hash = 1469598103934665603ull;
  for (char c : UpperCase(fileName)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return kPrefix + std::string(hex);
}

std::vector<std::string> CopiesInFolder() { return machine::ProgramFiles(kPrefix); }

std::optional<Copy> ReadCopy(const std::string& copyFileName) {
  const std::optional<std::string> bytes = machine::ReadProgramFile(copyFileName, kMostCopyBytes);
  if (!bytes) return std::nullopt;
  return Decode(*bytes);
}

void RemoveCopy(const std::string& copyFileName) { machine::DeleteProgramFile(copyFileName); }

void Arm(int action, int fontType, int cellWidth, bool startsChanged) {
  session = Session{};
  session.armed = true;
  session.action = action;
  session.fontType = fontType;
  session.cellWidth = cellWidth;
  session.startsChanged = startsChanged;
  session.copyName = FileNameFor(state.fileName);
  // A recovered session's file is there already: it is rewritten as the work goes on.
  if (startsChanged) session.written = "?";
}

void ScreenPainted() {
  if (!session.armed || session.painted) return;
  session.painted = true;
  session.startGlyphs = session.lastGlyphs = GlyphsNow();
  session.lastCheck = machine::Timer();
}

bool StartedChanged() { return Active() && session.startsChanged; }

void Tick() {
  if (!Active() || session.frozen) return;
  float elapsed = machine::Timer() - session.lastCheck;
  if (elapsed < 0) elapsed += 86400.0f;  // past midnight
  if (elapsed < kCheckSeconds) return;
  Flush();
}

void Flush() {
  if (!Active()) return;
  session.lastCheck = machine::Timer();
  if (!session.frozen) session.lastGlyphs = GlyphsNow();
  Keep(session.lastGlyphs);
}

void Freeze() {
  if (!Active() || session.frozen) return;
  Flush();
  session.frozen = true;
}

void Thaw() { session.frozen = false; }

void Discard() {
  if (session.armed && !session.written.empty()) machine::DeleteProgramFile(session.copyName);
  session = Session{};
}

void FlushOnTheWayOut() {
  if (!Active()) return;
  try {
    Flush();
  } catch (...) {
    // Out of memory on the way out: the copy written last stays.
  }
  session = Session{};
}

OpenGlyphGuard::OpenGlyphGuard(const OpenGlyph& glyph) { session.openGlyph = &glyph; }

OpenGlyphGuard::~OpenGlyphGuard() {
  if (std::uncaught_exceptions() > 0) FlushOnTheWayOut();
  session.openGlyph = nullptr;
}

void OfferCopies(void (*reopen)(const Copy& copy)) {
  for (const std::string& name : CopiesInFolder()) {
    const std::optional<Copy> copy = ReadCopy(name);
    SetScreen(kScreenText);
    DrawTextFrame(14);
    if (!copy) {
      RemoveCopy(name);
      ShowFailure(machine::Cp437("Eine beschädigte Wiederherstellungskopie wurde entfernt."));
      continue;
    }
    machine::PrintLine(machine::Cp437("Ungesicherte Änderungen an ") + copy->fileName +
                       machine::Cp437(" gefunden. Wiederherstellen? (j/N)"));
    if (machine::KeyWait() == "j") {
      reopen(*copy);
    } else {
      RemoveCopy(name);
    }
  }
}

}  // namespace ed::recovery
