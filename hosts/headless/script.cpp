// Reads input scripts into steps.
#include "hosts/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/cp437.h"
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
      error = "\"" + std::string(text.substr(offset, i - offset)) + "\" hat keine Form in Codepage 437";
      return false;
    }
    keys.push_back(char(code));
  }
  return true;
}

template <typename T>
bool ParseNumber(std::string_view word, T& value) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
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
  if (!ParseNumber(xWord, x) || !ParseNumber(yWord, y) || std::abs(x) > 100000 || std::abs(y) > 100000) {
    error = "\"" + std::string(xWord) + " " + std::string(yWord) + "\" sind keine Koordinaten";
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

// The command as messages name it, a long line shortened (at a character
// boundary): the keys of a `type` line are kept once, in its step.
std::string ShownCommand(std::string_view command) {
  constexpr size_t kShown = 60;
  if (command.size() <= kShown) return std::string(command);
  size_t end = kShown;
  while (end > 0 && (static_cast<uint8_t>(command[end]) & 0xC0) == 0x80) --end;
  return std::string(command.substr(0, end)) + "...";
}

// A word as it can be shown on a terminal: each byte that is no text (a
// control byte, a byte outside a UTF-8 sequence) as \xNN.
std::string Printable(std::string_view word) {
  std::string shown;
  for (size_t i = 0; i < word.size();) {
    const size_t start = i;
    const long cp = machine::DecodeUtf8(word, i);
    if (cp >= 0x20 && cp != 0x7F) {
      shown.append(word.substr(start, i - start));
      continue;
    }
    i = start + 1;
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(word[start]));
    shown += escaped;
  }
  return shown;
}

// One script line (comment and blanks removed, not empty) as steps.
bool ParseCommand(std::string_view command, int lineNumber, std::vector<Step>& steps, std::string& error) {
  size_t wordEnd = 0;
  while (wordEnd < command.size() && !IsBlank(command[wordEnd])) ++wordEnd;
  const std::string_view word = command.substr(0, wordEnd);
  // The argument keeps its inner blanks: the text after the single blank that ends the word.
  const std::string_view argument = wordEnd < command.size() ? command.substr(wordEnd + 1) : std::string_view{};
  const std::string source = ShownCommand(command);
  auto add = [&](StepKind kind) -> Step& {
    Step step;
    step.kind = kind;
    step.line = lineNumber;
    step.source = source;
    steps.push_back(std::move(step));
    return steps.back();
  };

  if (SameLetters(word, "key")) {
    std::optional<std::string> key = KeyFromArgument(Trim(argument), error);
    if (!key) return false;
    add(StepKind::Key).key = *key;
    return true;
  }
  if (SameLetters(word, "type") || SameLetters(word, "line")) {
    const bool isLine = SameLetters(word, "line");
    if (argument.empty() && !isLine) {
      error = "type braucht einen Text";
      return false;
    }
    std::string keys;
    if (!TextToKeys(argument, keys, error)) return false;
    if (isLine) keys.push_back('\r');
    add(StepKind::Type).key = std::move(keys);
    return true;
  }
  // The other commands have a few words at most.
  const std::vector<std::string_view> args = Words(argument);
  if (SameLetters(word, "move")) {
    if (args.size() != 2) {
      error = "move braucht X und Y";
      return false;
    }
    int x, y;
    if (!ParseCoordinates(args[0], args[1], x, y, error)) return false;
    Step& step = add(StepKind::Move);
    step.x = x;
    step.y = y;
    return true;
  }
  if (SameLetters(word, "press") || SameLetters(word, "release")) {
    int button = 1;
    if (args.size() > 1 || (args.size() == 1 && !ParseButton(args[0], button))) {
      error = std::string(word) + " nimmt left, right oder middle";
      return false;
    }
    add(SameLetters(word, "press") ? StepKind::Press : StepKind::Release).button = button;
    return true;
  }
  if (SameLetters(word, "click")) {
    int button = 1;
    size_t first = 0;
    if (!args.empty() && ParseButton(args[0], button)) first = 1;
    const size_t rest = args.size() - first;
    if (rest != 0 && rest != 2) {
      error = "click nimmt [left|right|middle] [X Y]";
      return false;
    }
    if (rest == 2) {
      int x, y;
      if (!ParseCoordinates(args[first], args[first + 1], x, y, error)) return false;
      Step& move = add(StepKind::Move);
      move.x = x;
      move.y = y;
    }
    add(StepKind::Press).button = button;
    add(StepKind::Release).button = button;
    return true;
  }
  if (SameLetters(word, "wait")) {
    double seconds = -1;
    if (args.size() != 1 || !ParseNumber(args[0], seconds) || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400) {
      error = "wait braucht eine Zahl von Sekunden (0 bis 86400)";
      return false;
    }
    add(StepKind::Wait).microseconds = std::llround(seconds * 1e6);
    return true;
  }
  if (SameLetters(word, "close")) {
    if (!args.empty()) {
      error = "close nimmt nichts";
      return false;
    }
    add(StepKind::Close);
    return true;
  }
  static const std::pair<const char*, StepKind> kSnapshots[] = {
      {"snap", StepKind::Snap},
      {"pixels", StepKind::Pixels},
      {"text", StepKind::Text},
      {"charset", StepKind::Charset},
      {"dac", StepKind::Dac},
  };
  for (const auto& [name, kind] : kSnapshots) {
    if (!SameLetters(word, name)) continue;
    const std::string_view file = Trim(argument);
    if (file.empty()) {
      error = std::string(name) + " braucht einen Dateinamen";
      return false;
    }
    add(kind).file = std::string(file);
    return true;
  }
  error = "unbekannter Befehl \"" + Printable(word) + "\"";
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
    if (!ParseNumber(words[1], n) || n < 0 || n > 255) {
      error = std::string(words[0]) + " braucht eine Zahl 0..255";
      return std::nullopt;
    }
    return SameLetters(words[0], "code") ? std::string(1, char(n)) : ExtendedKey(n);
  }
  if (words.size() == 1) {
    std::optional<std::u32string> points = DecodeUtf8(words[0]);
    if (points && points->size() == 1) {
      int code = UnicodeToCp437((*points)[0]);
      if (code < 0) {
        error = "\"" + std::string(words[0]) + "\" hat keine Form in Codepage 437";
        return std::nullopt;
      }
      return std::string(1, char(code));
    }
    for (const NamedKey& named : KeyNames()) {
      if (SameLetters(words[0], named.name)) return named.key;
    }
  }
  error = "keine Taste namens \"" + std::string(argument) + "\"";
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
