#pragma once
// Helpers for the editor tests: font fixtures, host files found by their DOS
// name, and reading the editor's screens from pixel dumps.
#include <sys/fsuid.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/console.h"
#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace edtest {

namespace fs = std::filesystem;

// A snapshot right after a key is taken at the program's next poll, which can
// come before the program has acted on the key; a short wait lets it act.
inline const std::string kSettle = "wait 0.01\n";

// The names in a host folder, sorted.
inline std::vector<std::string> HostNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of a text dump, in code page 437.
inline std::vector<std::string> TextLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(machine::Cp437(line));
  return lines;
}

// The text of screen row `row` from the text window's left edge (column 4) on.
inline std::string WindowText(const std::vector<std::string>& lines, int row) {
  const std::string& line = lines.at(static_cast<size_t>(row - 1));
  return line.size() > 3 ? line.substr(3) : "";
}

// A font list line from window column 10 on (see the font list's layout).
inline std::string ListLine(const std::string& name, int a, int b, int c) {
  std::string line = " " + name + std::string(18 - name.size(), ' ') + machine::FormatInt(a);
  line.resize(33, ' ');
  line += machine::FormatInt(b);
  line.resize(47, ' ');
  return line + machine::FormatInt(c);
}

inline bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// Header, then 256 blank glyphs.
inline std::string Record(int height, int width, int spacing) {
  std::string record(3 + 256 * static_cast<size_t>(height), '\0');
  record[0] = static_cast<char>(height);
  record[1] = static_cast<char>(width);
  record[2] = static_cast<char>(spacing);
  return record;
}

inline void SetRow(std::string& record, int code, int row, uint8_t bits) {
  const int height = static_cast<unsigned char>(record[0]);
  record[3 + static_cast<size_t>(code * height + row)] = static_cast<char>(bits);
}

inline std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The host file that a DOS name in `dir` stands for (names match without case).
inline fs::path FindFile(const fs::path& dir, const std::string& dosName) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (Upper(entry.path().filename().string()) == Upper(dosName)) return entry.path();
  }
  return {};
}

inline std::string ReadDosFile(const fs::path& dir, const std::string& dosName) {
  fs::path file = FindFile(dir, dosName);
  return file.empty() ? std::string() : ReadBytes(file);
}

// Top left pixel of the editing screen's cell of glyph `code`.
inline int CellX(int code) { return 3 + 9 * (code % 35); }
inline int CellY(int code) { return 3 + 21 * (code / 35); }

// A 320x200 screen, one palette index a byte.
struct Screen {
  std::string bytes;
  int At(int x, int y) const { return static_cast<unsigned char>(bytes.at(static_cast<size_t>(320 * y + x))); }
  bool Valid() const { return bytes.size() == 64000; }
};

inline Screen LiveScreen() {
  return Screen{std::string(reinterpret_cast<const char*>(machine::SegmentA000()), 64000)};
}

inline Screen LoadScreen(const fs::path& file) { return Screen{ReadBytes(file)}; }

// Whether the 8x8 BIOS characters of `cp437` stand at text row/column
// (1-based, as PrintAt counts) in `colour`, their clear pixels in 0.
inline bool ShowsText(const Screen& screen, int row, int column, const std::string& cp437, int colour) {
  const uint8_t* rom = machine::RomFont8x8();
  for (size_t i = 0; i < cp437.size(); ++i) {
    const int x0 = 8 * (column - 1 + static_cast<int>(i)), y0 = 8 * (row - 1);
    const uint8_t* glyph = rom + 8 * static_cast<unsigned char>(cp437[i]);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        int expected = (glyph[r] >> (7 - c)) & 1 ? colour : 0;
        if (screen.At(x0 + c, y0 + r) != expected) return false;
      }
    }
  }
  return true;
}

// The text cells of one row of the 80x25 screen as CP437 bytes.
inline std::string TextRow(int row) {
  const machine::Vga& vga = machine::GetVga();
  std::string text;
  for (int c = 0; c < vga.textCols; ++c) text += static_cast<char>(vga.cells[static_cast<size_t>((row - 1) * vga.textCols + c)].ch);
  return text;
}

inline uint8_t TextAttr(int row, int column) {
  const machine::Vga& vga = machine::GetVga();
  return vga.cells[static_cast<size_t>((row - 1) * vga.textCols + column - 1)].attr;
}

// Files may grow to `bytes` only while it lives; a write past that fails with
// EFBIG instead of a signal, as on a full disk (which root cannot be kept from).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

// Files may not be read by this thread while it lives: its file system user
// becomes "nobody", which takes root's right to read anything away too. The
// files it should not read are made unreadable by their mode, and `dir` open
// to everyone, so the program can still write its snapshots there.
class ReadDenied {
 public:
  explicit ReadDenied(const fs::path& dir) {
    fs::permissions(dir, fs::perms::all);
    old_ = static_cast<uid_t>(setfsuid(kNobody));
  }
  ~ReadDenied() { setfsuid(old_); }
  static void Deny(const fs::path& file) { fs::permissions(file, fs::perms::none); }

 private:
  static constexpr uid_t kNobody = 65534;
  uid_t old_ = 0;
};

}  // namespace edtest
