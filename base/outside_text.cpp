// Outside text made safe to print.
#include "base/outside_text.h"

#include <cstdio>

#include "base/cp437.h"

namespace outside {

// Walks the text one code point at a time, copying printable sequences unchanged and escaping the
// rest.
std::string Shown(std::string_view text) {
  std::string shown;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const long cp = machine::DecodeUtf8(text, i);
    // The -1 of a malformed sequence counts as control too, being below 0x20.
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
    const size_t width = control ? 4 : 1;
    // Checked before appending, so no escape is split: after 58 characters, one needing 4 gives
    // way to the "…".
    if (characters + width > kShownCharacters) {
      shown += "…";
      return shown;
    }
    characters += width;
    if (!control) {
      shown.append(text.substr(start, i - start));
      continue;
    }
    if (cp < 0) i = start + 1;  // a malformed sequence: its first byte, then on
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(cp < 0 ? static_cast<unsigned char>(text[start]) : cp));
    shown += escaped;
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "»" + Shown(text) + "«"; }

}  // namespace outside
