// Terminal bytes to key strings.
#include "hosts/terminal/terminal_input.h"

#include "base/cp437.h"
#include "machine/keys.h"

namespace machine::terminal {
namespace {

// CSI n ~ (VT220 style keys).
std::string TildeKey(int n) {
  switch (n) {
    // clang-format off
    case 1: case 7: return ExtendedKey(scan::kHome);  // Home
    case 2: return ExtendedKey(scan::kIns);          // Ins
    case 3: return ExtendedKey(scan::kDel);          // Del
    case 4: case 8: return ExtendedKey(scan::kEnd);  // End
    case 5: return ExtendedKey(scan::kPgUp);          // PgUp
    case 6: return ExtendedKey(scan::kPgDn);          // PgDn
    case 11: case 12: case 13: case 14: case 15: return ExtendedKey(scan::kF1 + n - 11);  // F1-F5
    case 17: case 18: case 19: case 20: case 21: return ExtendedKey(scan::kF6 + n - 17);  // F6-F10
    case 23: return ExtendedKey(scan::kF11);  // F11
    case 24: return ExtendedKey(scan::kF12);  // F12
    // clang-format on
    default: return {};
  }
}

// The final letter of CSI or SS3 sequences: cursor keys, Home/End, F1-F4.
std::string LetterKey(char c) {
  switch (c) {
    case 'A': return ExtendedKey(scan::kUp);
    case 'B': return ExtendedKey(scan::kDown);
    case 'C': return ExtendedKey(scan::kRight);
    case 'D': return ExtendedKey(scan::kLeft);
    case 'H': return ExtendedKey(scan::kHome);
    case 'F': return ExtendedKey(scan::kEnd);
    case 'P': return ExtendedKey(scan::kF1);
    case 'Q': return ExtendedKey(scan::kF2);
    case 'R': return ExtendedKey(scan::kF3);
    case 'S': return ExtendedKey(scan::kF4);
    case 'Z': return ExtendedKey(scan::kShiftTab);  // Shift+Tab
    case 'M': return "\r";                          // keypad Enter in application mode
    default: return {};
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<std::string>& keys) {
  buffer_.append(bytes);
  while (!buffer_.empty()) {
    size_t used = DecodeOne(keys);
    if (used == 0) break;
    buffer_.erase(0, used);
  }
}

void KeyDecoder::Flush(std::vector<std::string>& keys) {
  if (buffer_ == "\x1b") keys.push_back("\x1b");
  buffer_.clear();
}

size_t KeyDecoder::DecodeOne(std::vector<std::string>& keys) const {
  const std::string& b = buffer_;
  const unsigned char c = static_cast<unsigned char>(b[0]);
  if (c == 0x1b) {
    if (b.size() < 2) return 0;
    if (b[1] == 'O') {  // SS3: one letter
      if (b.size() < 3) return 0;
      std::string key = LetterKey(b[2]);
      if (!key.empty()) keys.push_back(key);
      return 3;
    }
    if (b[1] != '[') {  // Esc, then whatever follows is a key of its own
      keys.push_back("\x1b");
      return 1;
    }
    if (b.size() < 3) return 0;
    if (b[2] == '[') {  // Linux console: ESC [ [ A..E = F1..F5
      if (b.size() < 4) return 0;
      if (b[3] >= 'A' && b[3] <= 'E') keys.push_back(ExtendedKey(scan::kF1 + b[3] - 'A'));
      return 4;
    }
    // CSI: parameters (digits and ';'), then one final byte.
    size_t i = 2;
    int first = 0;
    bool inFirst = true;
    while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) {
      if (b[i] == ';') {
        inFirst = false;
      } else if (inFirst && first < 1000) {
        first = first * 10 + (b[i] - '0');
      }
      ++i;
    }
    if (i >= b.size()) return i > 16 ? i : 0;  // a runaway sequence is dropped
    const char final = b[i];
    std::string key = final == '~' ? TildeKey(first) : LetterKey(final);
    if (!key.empty()) keys.push_back(key);
    return i + 1;
  }
  if (c == 0x7f) {
    keys.push_back("\b");
    return 1;
  }
  if (c == '\n') {
    keys.push_back("\r");
    return 1;
  }
  if (c < 0x80) {
    keys.push_back(std::string(1, char(c)));
    return 1;
  }
  const size_t n = Utf8SequenceLength(c);
  for (size_t k = 1; k < n && k < b.size(); ++k)
    if ((static_cast<unsigned char>(b[k]) & 0xC0) != 0x80) return 1;  // broken sequence: drop its lead
  if (b.size() < n) return 0;
  std::string code = Cp437(std::string_view(b).substr(0, n));
  if (code.size() == 1 && code != "?" && static_cast<unsigned char>(code[0]) >= 32) keys.push_back(code);
  return n;
}

}  // namespace machine::terminal
