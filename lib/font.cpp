// The font loader and byte access to a font record.
#include "lib/font.h"

#include <optional>
#include <utility>

#include "machine/dosfs.h"

namespace {

// Enough for every FNT, GL1 or GL2 file up to 31 rows; not a multiple of 256,
// so a longer file is taken as a record with a header.
constexpr long kMaxFontBytes = 8174;

}  // namespace

std::string LoadFont(std::string& fileName) {
  if (fileName.find('.') == std::string::npos) fileName += ".GL1";

  // A missing name (or one that is no normal file) and an empty file give no
  // font. Reading never creates or deletes a file: an empty one may be a font
  // that another program is still writing.
  if (machine::FileLength(fileName) <= 0) return {};

  std::optional<std::string> data = machine::ReadFileBytes(fileName, 0, kMaxFontBytes);
  if (!data || data->empty()) return {};
  if (data->size() % 256 == 0) {
    // A raw FNT glyph table: 8 wide, spacing 1.
    std::string record;
    record.reserve(3 + data->size());
    record += static_cast<char>(data->size() / 256);
    record += static_cast<char>(8);
    record += static_cast<char>(1);
    record += *data;
    return record;
  }
  return std::move(*data);  // a GL1 or GL2 file already is a font record
}

std::string LoadFont(const std::string& fileName) {
  std::string name = fileName;
  return LoadFont(name);
}

int FontByte(const std::string& font, int n) {
  if (n < 1 || static_cast<size_t>(n) > font.size()) return -1;
  return static_cast<unsigned char>(font[static_cast<size_t>(n) - 1]);
}
