// Reads input scripts into steps.
#include "hosts/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/cp437.h"
#include "base/outside_text.h"
#include "machine/keys.h"

namespace machine::script {
namespace {

struct NamedKey {
  const char* name;
  std::string key;
};

const std::vector<NamedKey>& KeyNames() {
  static const std::vector<NamedKey> names = [] {
    std::vector<NamedKey> n = {
        // clang-format off
        {"Enter", "\r"},       {"Esc", "\x1b"},     {"Tab", "\t"},        {"Backspace", "\b"},
        {"Space", " "},        {"Ins", ExtendedKey(scan::kIns)},    {"Del", ExtendedKey(scan::kDel)},     {"Home", ExtendedKey(scan::kHome)},
        {"End", ExtendedKey(scan::kEnd)},      {"PgUp", ExtendedKey(scan::kPgUp)},   {"PgDn", ExtendedKey(scan::kPgDn)},    {"Up", ExtendedKey(scan::kUp)},
        {"Down", ExtendedKey(scan::kDown)},     {"Left", ExtendedKey(scan::kLeft)},   {"Right", ExtendedKey(scan::kRight)},   {"F11", ExtendedKey(scan::kF11)},
        // clang-format on
        {"F12", ExtendedKey(scan::kF12)},
    };
    static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 10; ++i) n.push_back({kF[i], ExtendedKey(scan::kF1 + i)});
    return n;
  }();
  return names;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// UTF-8 text as code points; nullopt when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    long cp = machine::DecodeUtf8(s, i);
    if (cp < 0) return std::nullopt;
    out.push_back(char32_t(cp));
  }
  return out;
}

// Each character of UTF-8 `text` as one CP437 key, one byte each. The text
// is checked whole first, so a line that is no UTF-8 is named as such.
bool TextToKeys(std::string_view text, std::string& keys, std::string& error) {
  for (size_t i = 0; i < text.size();) {
    if (machine::DecodeUtf8(text, i) < 0) {
      error = "kein gültiges UTF-8";
      return false;
    }
  }
  keys.reserve(keys.size() + text.size() + 1);  // room for a line's Enter
  for (size_t i = 0; i < text.size();) {
    const size_t offset = i;
    const int code = UnicodeToCp437(char32_t(machine::DecodeUtf8(text, i)));
    if (code < 0) {
      error = "\"" + outside::Shown(text.substr(offset, i - offset)) + "\" hat keine Form in Codepage 437";
      return false;
    }
    keys.push_back(char(code));
  }
  return true;
}

// A whole number or a decimal one, the whole word and in range of T (a
// number too large for it is no number).
template <typename T>
bool ParseNumber(std::string_view word, T& value) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

// A whole number from `low` to `high`, checked before anything is done with it.
bool ParseNumberIn(std::string_view word, int low, int high, int& value) {
  int read = 0;
  if (!ParseNumber(word, read) || read < low || read > high) return false;
  value = read;
  return true;
}

bool ParseButton(std::string_view word, int& button) {
  if (SameLetters(word, "left")) {
    button = 1;
  } else if (SameLetters(word, "right")) {
    button = 2;
  } else if (SameLetters(word, "middle")) {
    button = 4;
  } else {
    return false;
  }
  return true;
}

bool ParseCoordinates(std::string_view xWord, std::string_view yWord, int& x, int& y, std::string& error) {
  constexpr int kFarthest = 100000;  // far outside every screen, and far from overflowing
  if (!ParseNumberIn(xWord, -kFarthest, kFarthest, x) || !ParseNumberIn(yWord, -kFarthest, kFarthest, y)) {
    error = "\"" + outside::Shown(std::string(xWord) + " " + std::string(yWord)) + "\" sind keine Koordinaten";
    return false;
  }
  return true;
}

// `#` at the start of a line or after a blank begins a comment.
std::string_view WithoutComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// One command of a script line as the reader of each command sees it.
struct Command {
  std::string_view word;      // the command's name as written
  std::string_view argument;  // all after the blank that ends the word, inner blanks kept
  std::vector<std::string_view> args;  // the argument's words
  int line = 0;
  std::string source;  // the command as messages show it (the keys of a `type` line are kept once, in its step)
  std::vector<Step>* steps = nullptr;

  Step& Add(StepKind kind) const {
    Step step;
    step.kind = kind;
    step.line = line;
    step.source = source;
    steps->push_back(std::move(step));
    return steps->back();
  }
};

bool ReadKey(const Command& command, std::string& error) {
  std::optional<std::string> key = KeyFromArgument(Trim(command.argument), error);
  if (!key) return false;
  command.Add(StepKind::Key).key = *key;
  return true;
}

// type TEXT, line TEXT (the text, then Enter).
bool ReadType(const Command& command, std::string& error) {
  const bool isLine = SameLetters(command.word, "line");
  if (command.argument.empty() && !isLine) {
    error = "type braucht einen Text";
    return false;
  }
  std::string keys;
  if (!TextToKeys(command.argument, keys, error)) return false;
  if (isLine) keys.push_back('\r');
  command.Add(StepKind::Type).key = std::move(keys);
  return true;
}

bool ReadMove(const Command& command, std::string& error) {
  if (command.args.size() != 2) {
    error = "move braucht X und Y";
    return false;
  }
  int x, y;
  if (!ParseCoordinates(command.args[0], command.args[1], x, y, error)) return false;
  Step& step = command.Add(StepKind::Move);
  step.x = x;
  step.y = y;
  return true;
}

// press [BUTTON], release [BUTTON].
bool ReadButtonChange(const Command& command, std::string& error) {
  int button = 1;
  if (command.args.size() > 1 || (command.args.size() == 1 && !ParseButton(command.args[0], button))) {
    error = std::string(SameLetters(command.word, "press") ? "press" : "release") + " nimmt left, right oder middle";
    return false;
  }
  command.Add(SameLetters(command.word, "press") ? StepKind::Press : StepKind::Release).button = button;
  return true;
}

// click [BUTTON] [X Y]: a move where X Y are given, a press and a release.
bool ReadClick(const Command& command, std::string& error) {
  int button = 1;
  size_t first = 0;
  if (!command.args.empty() && ParseButton(command.args[0], button)) first = 1;
  const size_t rest = command.args.size() - first;
  if (rest != 0 && rest != 2) {
    error = "click nimmt [left|right|middle] [X Y]";
    return false;
  }
  if (rest == 2) {
    int x, y;
    if (!ParseCoordinates(command.args[first], command.args[first + 1], x, y, error)) return false;
    Step& move = command.Add(StepKind::Move);
    move.x = x;
    move.y = y;
  }
  command.Add(StepKind::Press).button = button;
  command.Add(StepKind::Release).button = button;
  return true;
}

bool ReadWait(const Command& command, std::string& error) {
  double seconds = -1;
  if (command.args.size() != 1 || !ParseNumber(command.args[0], seconds) || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 86400) {
    error = "wait braucht eine Zahl von Sekunden (0 bis 86400)";
    return false;
  }
  command.Add(StepKind::Wait).microseconds = std::llround(seconds * 1e6);
  return true;
}

bool ReadClose(const Command& command, std::string& error) {
  if (!command.args.empty()) {
    error = "close nimmt nichts";
    return false;
  }
  command.Add(StepKind::Close);
  return true;
}

// snap, pixels, text, charset, dac: each takes a file name.
bool ReadSnapshot(const Command& command, StepKind kind, const char* name, std::string& error) {
  const std::string_view file = Trim(command.argument);
  if (file.empty()) {
    error = std::string(name) + " braucht einen Dateinamen";
    return false;
  }
  command.Add(kind).file = std::string(file);
  return true;
}

// One script line (comment and blanks removed, not empty) as steps.
bool ParseCommand(std::string_view text, int lineNumber, std::vector<Step>& steps, std::string& error) {
  size_t wordEnd = 0;
  while (wordEnd < text.size() && !IsBlank(text[wordEnd])) ++wordEnd;
  Command command;
  command.word = text.substr(0, wordEnd);
  command.argument = wordEnd < text.size() ? text.substr(wordEnd + 1) : std::string_view{};
  command.line = lineNumber;
  command.source = outside::Shown(text);
  command.steps = &steps;

  static const std::pair<const char*, bool (*)(const Command&, std::string&)> kReaders[] = {
      {"key", ReadKey},          {"type", ReadType},   {"line", ReadType},   {"move", ReadMove},
      {"press", ReadButtonChange}, {"release", ReadButtonChange}, {"click", ReadClick}, {"wait", ReadWait},
      {"close", ReadClose},
  };
  static const std::pair<const char*, StepKind> kSnapshots[] = {
      {"snap", StepKind::Snap},       {"pixels", StepKind::Pixels}, {"text", StepKind::Text},
      {"charset", StepKind::Charset}, {"dac", StepKind::Dac},
  };
  for (const auto& [name, read] : kReaders) {
    if (!SameLetters(command.word, name)) continue;
    // key, type and line read the argument whole; the others a few words at most.
    if (read != ReadKey && read != ReadType) command.args = Words(command.argument);
    return read(command, error);
  }
  for (const auto& [name, kind] : kSnapshots) {
    if (SameLetters(command.word, name)) return ReadSnapshot(command, kind, name, error);
  }
  error = "unbekannter Befehl \"" + outside::Shown(command.word) + "\"";
  return false;
}

}  // namespace

bool IsSnapshot(StepKind kind) {
  switch (kind) {
    case StepKind::Snap:
    case StepKind::Pixels:
    case StepKind::Text:
    case StepKind::Charset:
    case StepKind::Dac:
      return true;
    default:
      return false;
  }
}

std::optional<std::string> KeyFromArgument(std::string_view argument, std::string& error) {
  const std::vector<std::string_view> words = Words(argument);
  if (words.empty()) {
    error = "key braucht einen Tastennamen";
    return std::nullopt;
  }
  if (words.size() == 2 && (SameLetters(words[0], "code") || SameLetters(words[0], "ext"))) {
    int n = -1;
    if (!ParseNumberIn(words[1], 0, 255, n)) {
      error = outside::Shown(words[0]) + " braucht eine Zahl 0..255";
      return std::nullopt;
    }
    return SameLetters(words[0], "code") ? std::string(1, char(n)) : ExtendedKey(n);
  }
  if (words.size() == 1) {
    std::optional<std::u32string> points = DecodeUtf8(words[0]);
    if (points && points->size() == 1) {
      int code = UnicodeToCp437((*points)[0]);
      if (code < 0) {
        error = "\"" + outside::Shown(words[0]) + "\" hat keine Form in Codepage 437";
        return std::nullopt;
      }
      return std::string(1, char(code));
    }
    for (const NamedKey& named : KeyNames()) {
      if (SameLetters(words[0], named.name)) return named.key;
    }
  }
  error = "keine Taste namens \"" + outside::Shown(argument) + "\"";
  return std::nullopt;
}

bool ParseScript(std::string_view text, std::vector<Step>& steps, std::string& error) {
  steps.clear();
  // A byte-order mark, as some editors write at the start of UTF-8 text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    error = "Zeile 1: das Skript ist in UTF-16 gespeichert; es muss UTF-8 sein";
    return false;
  }
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    // Lines end in LF, CR LF or a lone CR.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    ++lineNumber;
    const std::string_view command = Trim(WithoutComment(line));
    if (command.empty()) continue;
    std::string problem;
    if (!ParseCommand(command, lineNumber, steps, problem)) {
      error = "Zeile " + std::to_string(lineNumber) + ": " + problem;
      steps.clear();
      return false;
    }
  }
  return true;
}

}  // namespace machine::script
