#pragma once
// The headless host's input script: one command a line, read into a list of
// steps that the host applies one at a time (`click` becomes several steps
// of the same line; `type` and `line` one step of keys, one byte each).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine::script {

enum class StepKind {
  Key,      // one key string into the BIOS buffer
  Type,     // several one-byte keys, one after the other (type, line)
  Move,     // pointer to x, y in the current graphics mode's pixels
  Press,    // button bit down
  Release,  // button bit up
  Wait,     // let virtual time pass
  Close,    // the person asks to close the window
  Snap,     // the picture as PNG
  Pixels,   // the graphics screen, one byte a pixel
  Text,     // the text screen as UTF-8 lines
  Charset,  // the character generator, 256 x height bytes
  Dac,      // the DAC registers, 768 bytes
};

struct Step {
  StepKind kind = StepKind::Key;
  int line = 0;              // 1-based line of the script
  std::string source;        // the command as written, for messages
  std::string key;           // Key: one CP437 byte or 0 + scan code; Type: one CP437 byte a key
  int x = 0, y = 0;          // Move
  int button = 1;            // Press, Release: 1 left, 2 right, 4 middle
  int64_t microseconds = 0;  // Wait
  std::string file;          // snapshots: the host file name (UTF-8)
};

bool IsSnapshot(StepKind kind);

// Reads a whole script. A line it cannot read: false, and `error` is
// "line N: what is wrong". `#` at the start of a line or after a blank
// starts a comment; blank lines are skipped; lines end in LF, CR LF or CR,
// and a UTF-8 byte-order mark at the start is skipped.
bool ParseScript(std::string_view text, std::vector<Step>& steps, std::string& error);

// The key string of what follows `key`: a single character (UTF-8, in CP437),
// a key name (Enter, Esc, Tab, Backspace, Space, Ins, Del, Home, End, PgUp,
// PgDn, Up, Down, Left, Right, F1..F12; any letter case), `code N` or `ext N`
// (N 0..255). nullopt, with `error` set, when it names no key.
std::optional<std::string> KeyFromArgument(std::string_view argument, std::string& error);

}  // namespace machine::script
