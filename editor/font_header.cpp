// Reading the header values of a font file for the font list.
#include "editor/font_header.h"

#include <algorithm>

#include "editor/editor.h"
#include "machine/dosfs.h"

namespace ed {

std::array<int, 3> ReadFontHeader(const std::string& name) {
  if (IsRawFontName(name)) {
    long length = machine::FileLength(name);
    return {static_cast<int>(std::max(length, 0L) / 256), 8, 1};
  }
  std::string bytes = machine::ReadFileBytes(name, 0, 3).value_or(std::string());
  std::array<int, 3> values{};
  for (size_t i = 0; i < bytes.size() && i < 3; ++i) values[i] = static_cast<unsigned char>(bytes[i]);
  return values;
}

}  // namespace ed
