// WOFF 1 by its layout (header, table directory, zlib-compressed tables),
// WOFF2 through libwoff2.
#include "convert/woff_format.h"

#include <fcntl.h>
#include <unistd.h>
#include <woff2/encode.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "convert/font_model.h"
#include "convert/sfnt_tables.h"

namespace convert {
namespace {

// The cast keeps bytes from 0x80 up from being sign-extended into the higher bits. The caller
// makes sure that four bytes are there.
uint32_t Be32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Table {
  std::string tag;
  uint32_t checksum = 0;
  std::string data;
};

// Reads the directory: the table count at byte 4, then from byte 12 entries of 16 bytes with tag,
// checksum, offset and length. The tables keep the directory's order, and their data comes without
// padding.
std::vector<Table> Tables(const std::string& sfnt) {
  if (sfnt.size() < 12) throw ConvertError("Die Schriftdatei für WOFF ist zu kurz.");
  const int count = (static_cast<unsigned char>(sfnt[4]) << 8) | static_cast<unsigned char>(sfnt[5]);
  if (sfnt.size() < 12 + 16 * size_t(count)) throw ConvertError("Die Schriftdatei für WOFF ist abgeschnitten.");
  std::vector<Table> tables;
  for (int i = 0; i < count; ++i) {
    const size_t entry = 12 + 16 * size_t(i);
    const uint32_t offset = Be32(sfnt, entry + 8), length = Be32(sfnt, entry + 12);
    // Added as size_t, so that with 64-bit sizes two large 32-bit values do not wrap round and
    // pass the test.
    if (size_t(offset) + length > sfnt.size()) throw ConvertError("Die Schriftdatei für WOFF ist abgeschnitten.");
    tables.push_back({sfnt.substr(entry, 4), Be32(sfnt, entry + 4), sfnt.substr(offset, length)});
  }
  return tables;
}

// Debian's libwoff2 prints a line of figures on standard error while it
// compresses, which is no message of ours for the user;
// meanwhile standard error goes nowhere.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Text buffered before this point still belongs on the real standard error.
    std::fflush(stderr);
    nowhere_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // A copy of the descriptor to restore later. If this or the opening fails, standard error
    // stays as it is.
    saved_ = nowhere_ >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (saved_ >= 0) ::dup2(nowhere_, STDERR_FILENO);
  }
  ~QuietStandardError() {
    // Anything still buffered has to leave before the descriptor is restored, or it would show up
    // after all.
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    if (nowhere_ >= 0) ::close(nowhere_);
  }
  // A copy would restore and close the same descriptors a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int nowhere_ = -1, saved_ = -1;
};

}  // namespace

std::string WrapWoff(const std::string& sfnt) {
  const std::vector<Table> tables = Tables(sfnt);
  const uint32_t count = uint32_t(tables.size());
  std::string body;
  sfnt::Bytes directory;
  // The WOFF header has 44 bytes and 20 per table, the plain font 12 and 16: ten tables give 244
  // and 172 to start from.
  uint32_t offset = 44 + 20 * count, sfntSize = 12 + 16 * count;
  for (const Table& table : tables) {
    uLongf packedSize = compressBound(uLong(table.data.size()));
    std::string packed(packedSize, '\0');
    // packedSize goes in as the room available and comes back as the length written.
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(table.data.data()),
                  uLong(table.data.size()), Z_BEST_COMPRESSION) != Z_OK) {
      throw ConvertError("zlib packt die Schrift nicht.");
    }
    packed.resize(packedSize);
    // A table that does not get smaller is stored as it is.
    const std::string& stored = packed.size() < table.data.size() ? packed : table.data;
    directory.Append(table.tag);
    directory.U32(offset + uint32_t(body.size()));
    // Equal stored and original lengths tell a reader that the table is not compressed.
    directory.U32(uint32_t(stored.size()));
    directory.U32(uint32_t(table.data.size()));
    directory.U32(table.checksum);
    body += stored;
    body.append((4 - body.size() % 4) % 4, '\0');
    // The unpacked font's size counts each table padded to four bytes: 5 count as 8.
    sfntSize += (uint32_t(table.data.size()) + 3) / 4 * 4;
  }
  sfnt::Bytes out;
  out.Append("wOFF");
  out.U32(Be32(sfnt, 0));  // the flavour: TrueType
  out.U32(offset + uint32_t(body.size()));
  out.U16(int(count));
  out.U16(0);
  out.U32(sfntSize);
  out.U16(1);  // version of the font: 1.0
  out.U16(0);
  out.Zeros(20);  // no metadata, no private data
  out.Append(directory.Data());
  out.Append(body);
  return out.Data();
}

std::string WrapWoff2(const std::string& sfnt) {
  const auto* data = reinterpret_cast<const uint8_t*>(sfnt.data());
  // An upper bound for the buffer; the conversion replaces it with the real size, to which the
  // result is cut.
  size_t size = woff2::MaxWOFF2CompressedSize(data, sfnt.size());
  std::string out(size, '\0');
  // Lives until the function is left, so standard error comes back after a throw as well.
  const QuietStandardError quiet;
  if (!woff2::ConvertTTFToWOFF2(data, sfnt.size(), reinterpret_cast<uint8_t*>(out.data()), &size)) {
    throw ConvertError("Die WOFF2-Bibliothek wandelt die Schrift nicht um.");
  }
  out.resize(size);
  return out;
}

}  // namespace convert
