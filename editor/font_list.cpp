// The font list picker: the matching files of the current directory with
// the height, width and spacing read from each file, coloured by type, and a
// highlight moved with the cursor keys.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/font_header.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/keys.h"

namespace ed {

const char* const allFontsPattern = "*.FNT;*.GL1;*.GL2";

namespace {

// The name table has 100 entries and the one behind the last name marks the end.
constexpr int kMaxEntries = 99;
constexpr int kListLines = 17;
constexpr int kPageStep = 16;

using namespace machine::scan;
constexpr char kEsc = 27, kEnter = 13;

struct Entry {
  std::string name;
  std::array<int, 3> values{};  // height, width or space width, spacing
};

int EntryColour(const std::string& name) {
  if (IsVariableFontName(name)) return 14;  // GL2: yellow
  if (IsRawFontName(name)) return 11;       // FNT: light cyan
  return 10;                                // GL1: light green
}

void DrawListLine(int line, const Entry& entry, bool selected) {
  machine::Locate(3 + line, 10);
  machine::Color(EntryColour(entry.name), selected ? 1 : 0);
  std::string name = entry.name.substr(0, 18);
  name.resize(18, ' ');
  machine::Print(" " + name + machine::FormatInt(entry.values[0]));
  machine::PrintZone();
  machine::Print(machine::FormatInt(entry.values[1]));
  machine::PrintZone();
  machine::Print(machine::FormatInt(entry.values[2]));
}

}  // namespace

std::vector<std::string> MatchingFiles(const std::string& patterns) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = patterns.substr(start, end - start);
    if (!pattern.empty()) {
      for (std::string& name : machine::DirList(pattern)) names.push_back(std::move(name));
    }
    start = end + 1;
  }
  std::sort(names.begin(), names.end());  // char_traits<char> compares as unsigned char
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void ListMatchingFiles(const std::string& patterns) {
  bool first = true;
  for (const std::string& name : MatchingFiles(patterns)) {
    if (!first) machine::PrintZone();
    machine::Print(name);
    first = false;
  }
  machine::PrintLine();
}

std::string PickFont(const std::string& pattern) {
  std::vector<std::string> names = MatchingFiles(pattern);
  if (names.empty()) return "";
  if (names.size() > kMaxEntries) names.resize(kMaxEntries);

  // The table always has room for a whole page; rows past the names stay empty.
  const int count = static_cast<int>(names.size());
  std::vector<Entry> table(std::max(count, kListLines) + 1);  // index 1..
  for (int k = 1; k <= count; ++k) {
    table[k].name = names[k - 1];
    table[k].values = ReadFontHeader(table[k].name);
  }

  DrawTextFrame(10);
  machine::Locate(1, 11);
  machine::PrintLine(machine::Cp437("Schrift           Höhe   Breite/Leerz.    Platz"));

  int sel = 1, top = 1;
  std::string result;
  for (;;) {
    for (int line = 0; line < kListLines; ++line) DrawListLine(line, table[top + line], top + line == sel);
    std::string key = machine::KeyWait();
    if (key == std::string(1, kEsc)) break;
    if (key == std::string(1, kEnter)) {
      result = table[sel].name;
      break;
    }
    if (key.size() != 2 || key[0] != '\0') continue;
    switch (key[1]) {
      case kUp:
        if (sel > 1) --sel;
        if (sel < top) --top;
        break;
      case kDown:
        if (sel < count) ++sel;
        if (sel > top + kPageStep) ++top;
        break;
      case kHome:
        sel = top = 1;
        break;
      case kEnd:
        sel = count;
        if (sel > top + kPageStep) top = sel - kPageStep;
        break;
      case kPgUp:
        sel = std::max(sel - kPageStep, 1);
        if (sel < top) top = sel;
        break;
      case kPgDn:
        sel = std::min(sel + kPageStep, count);
        if (sel > top + kPageStep) top = sel - kPageStep;
        break;
      default:
        break;
    }
  }
  machine::Color(machine::ForegroundColor(), 0);
  machine::Locate(21, 11);
  return result;
}

}  // namespace ed
