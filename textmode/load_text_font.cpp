#include "textmode/textmode.h"

#include "machine/dosfs.h"
#include "machine/video.h"

namespace {

constexpr long kGlyphCount = 256;
constexpr long kMaxHeight = 32;  // the most rows the character generator holds

}  // namespace

TextFontResult LoadTextFont(std::string& fileName) {
  if (fileName.find('.') == std::string::npos) fileName += ".FNT";

  TextFontResult result;
  if (machine::DirFirst(fileName).empty()) return result;

  // The search accepts wildcards; the name itself must name one file.
  const long fileLength = machine::FileLength(fileName);
  if (fileLength < 0) {
    result.status = TextFontStatus::Unreadable;
    return result;
  }

  // A raw FNT file is a multiple of 256 bytes long; anything else is taken
  // to start with the 3-byte GL1 header.
  const long offset = fileLength % kGlyphCount == 0 ? 0 : 3;
  result.dataLength = fileLength > offset ? fileLength - offset : 0;
  const long height = result.dataLength / kGlyphCount;
  if (result.dataLength % kGlyphCount != 0 || height < 1 || height > kMaxHeight) {
    result.status = TextFontStatus::NotWholeSet;
    return result;
  }

  const auto data = machine::ReadFileBytes(fileName, offset, result.dataLength);
  if (!data || static_cast<long>(data->size()) != result.dataLength) {
    result.status = TextFontStatus::Unreadable;
    return result;
  }

  machine::BiosLoadCharSet(reinterpret_cast<const uint8_t*>(data->data()), static_cast<int>(height),
                           0, static_cast<int>(kGlyphCount), 0);
  result.status = TextFontStatus::Loaded;
  return result;
}

TextFontResult LoadTextFont(const std::string& fileName) {
  std::string name = fileName;
  return LoadTextFont(name);
}
