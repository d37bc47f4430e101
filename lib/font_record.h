#pragma once
// The font record: one byte string laid out like a GL1 or GL2 file, header
// (height, width or, for GL2, the space's width, spacing), then 256 glyphs of
// `height` bytes. How a file's bytes become a record, the limits every
// reader keeps, and a read-only view of the header and the glyph rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fontrecord {

inline constexpr int kGlyphCount = 256;
inline constexpr size_t kHeaderBytes = 3;
// The most bytes a loader reads of a font file: every FNT, GL1 or GL2 file up
// to 31 rows. Not a multiple of 256, so a longer file is taken as a record
// with a header.
inline constexpr long kMaxFileBytes = 8174;
// The shortest record the text renderers draw: the header and 256 glyphs of
// 3 rows (771 bytes).
inline constexpr size_t kMinDrawnBytes = kHeaderBytes + kGlyphCount * 3;

// A length divisible by 256 is a raw FNT file: the glyph table alone.
constexpr bool IsRawGlyphTable(size_t length) { return length % kGlyphCount == 0; }

// A file's bytes as a record: a raw FNT glyph table gets the header
// (length / 256, 8, 1); a GL1 or GL2 file already is a record.
inline std::string FromFileBytes(std::string bytes) {
  if (!IsRawGlyphTable(bytes.size())) return bytes;
  std::string record{static_cast<char>(bytes.size() / kGlyphCount), 8, 1};
  return record + bytes;
}

// Reads a record without copying it; the record must outlive the view.
class View {
 public:
  explicit View(std::string_view record) : record_(record) {}

  // The header bytes, 0..255; -1 where a record cut short lacks them.
  int Height() const { return Byte(0); }
  int Width() const { return Byte(1); }
  int Spacing() const { return Byte(2); }

  // Row `row` of glyph `code` as the header's height lays the glyphs out;
  // 0 past the end of a record that promises more rows than it holds.
  uint8_t Row(int code, int row) const {
    const int height = Height() < 0 ? 0 : Height();
    const size_t index = kHeaderBytes + static_cast<size_t>(code) * static_cast<size_t>(height) + static_cast<size_t>(row);
    return index < record_.size() ? static_cast<uint8_t>(record_[index]) : 0;
  }

 private:
  int Byte(size_t index) const { return index < record_.size() ? static_cast<uint8_t>(record_[index]) : -1; }

  std::string_view record_;
};

}  // namespace fontrecord
