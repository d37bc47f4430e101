// The font loader and byte access to a font record.
#include "lib/font.h"

#include <optional>
#include <utility>

#include "lib/font_record.h"
#include "machine/dosfs.h"

std::string LoadFont(std::string& fileName) {
  if (fileName.find('.') == std::string::npos) fileName += ".GL1";

  // A missing name (or one that is no normal file) and an empty file give no
  // font; the read alone looks the name up. Reading never creates or deletes
  // a file: an empty one may be a font that another program is still writing.
  std::optional<std::string> data = machine::ReadFileBytes(fileName, 0, fontrecord::kMaxFileBytes);
  if (!data || data->empty()) return {};
  return fontrecord::FromFileBytes(std::move(*data));
}

std::string LoadFont(const std::string& fileName) {
  std::string name = fileName;
  return LoadFont(name);
}

int FontByte(const std::string& font, int n) {
  if (n < 1 || static_cast<size_t>(n) > font.size()) return -1;
  return static_cast<unsigned char>(font[static_cast<size_t>(n) - 1]);
}
