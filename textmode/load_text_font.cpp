#include "textmode/textmode.h"

#include <cstdint>

#include "machine/dosfs.h"
#include "machine/video.h"

namespace {

constexpr long kGlyphCount = 256;
constexpr long kMaxHeight = 32;  // the most rows the character generator holds

uint8_t ReverseBits(uint8_t row) {
  uint8_t reversed = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (row & (1 << bit)) reversed |= static_cast<uint8_t>(0x80 >> bit);
  }
  return reversed;
}

}  // namespace

TextFontResult LoadTextFont(std::string& fileName) {
  if (fileName.find('.') == std::string::npos) fileName += ".FNT";

  TextFontResult result;
  // The search accepts wildcards and sees normal files only; the name itself
  // must name one file. What it names instead is said.
  const bool found = !machine::DirFirst(fileName).empty();
  const machine::NameKind kind = machine::LookUpName(fileName);
  if (kind == machine::NameKind::Directory || kind == machine::NameKind::Other) {
    result.status = TextFontStatus::NotAFile;
    result.directory = kind == machine::NameKind::Directory;
    return result;
  }
  if (kind == machine::NameKind::Ambiguous) {
    result.status = TextFontStatus::Ambiguous;
    return result;
  }
  if (!found) return result;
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

  // A name ending in "2" holds variable-width rows, bit 0 the leftmost pixel;
  // the character generator has bit 7 leftmost, so each row is reversed.
  std::string glyphs = *data;
  if (fileName.back() == '2') {
    for (char& row : glyphs) row = static_cast<char>(ReverseBits(static_cast<uint8_t>(row)));
  }

  machine::BiosLoadCharSet(reinterpret_cast<const uint8_t*>(glyphs.data()), static_cast<int>(height),
                           0, static_cast<int>(kGlyphCount), 0);
  result.status = TextFontStatus::Loaded;
  return result;
}

TextFontResult LoadTextFont(const std::string& fileName) {
  std::string name = fileName;
  return LoadTextFont(name);
}
