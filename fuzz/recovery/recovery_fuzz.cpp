// Arbitrary bytes as an editor's recovery copy: a copy is read only whole,
// with every value in the editor's limits, and reads back to the same bytes.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/recovery.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ed::recovery::Copy> copy = ed::recovery::Decode(bytes);
  if (!copy) return 0;
  fuzz::Check(copy->action >= 1 && copy->action <= 3 && (copy->fontType == 1 || copy->fontType == 2));
  fuzz::Check(copy->cellWidth >= 1 && copy->cellWidth <= 8 && copy->height >= 1 && copy->height <= 20);
  fuzz::Check(copy->glyphs.size() == 256 * static_cast<size_t>(copy->height) && !copy->fileName.empty());
  fuzz::Check(ed::recovery::Encode(*copy) == bytes);
  return 0;
}
