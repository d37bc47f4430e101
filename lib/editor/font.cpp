// The editor's font loader: the name is used as given, nothing is deleted or
// created, and a missing or empty file gives the too-short record (0, 8, 1).
#include <optional>
#include <string>
#include <utility>

#include "lib/editor/editor_lib.h"
#include "lib/font_record.h"
#include "machine/dosfs.h"

namespace ed {

std::optional<std::string> LoadFontIfReadable(const std::string& fileName) {
  std::optional<std::string> data = machine::ReadFileBytes(fileName, 0, fontrecord::kMaxFileBytes);
  if (!data) return std::nullopt;
  return fontrecord::FromFileBytes(std::move(*data));
}

std::string LoadFont(const std::string& fileName) {
  // Reading never creates a file: a missing one reads as empty.
  return LoadFontIfReadable(fileName).value_or(fontrecord::FromFileBytes(std::string()));
}

}  // namespace ed
