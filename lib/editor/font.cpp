// The editor's font loader: the name is used as given, nothing is deleted or
// created, and a missing or empty file gives the too-short record (0, 8, 1).
#include <optional>
#include <string>

#include "lib/editor/editor_lib.h"
#include "machine/dosfs.h"

namespace ed {

namespace {

constexpr long kMaxFontBytes = 8174;

std::string RecordOf(const std::string& data) {
  if (data.size() % 256 != 0) return data;  // GL1 or GL2: already a font record
  std::string record;
  record += static_cast<char>(data.size() / 256);  // raw FNT: height = length / 256
  record += static_cast<char>(8);
  record += static_cast<char>(1);
  return record + data;
}

}  // namespace

std::optional<std::string> LoadFontIfReadable(const std::string& fileName) {
  std::optional<std::string> data = machine::ReadFileBytes(fileName, 0, kMaxFontBytes);
  if (!data) return std::nullopt;
  return RecordOf(*data);
}

std::string LoadFont(const std::string& fileName) {
  // Reading never creates a file: a missing one reads as empty.
  return LoadFontIfReadable(fileName).value_or(RecordOf(std::string()));
}

}  // namespace ed
