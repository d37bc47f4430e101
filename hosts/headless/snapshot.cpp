// Snapshot contents of the PC's screen state, and the PNG writer.
#include "hosts/headless/snapshot.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/cp437.h"
#include "base/files/atomic_write.h"
#include "base/files/error_text.h"
#include "machine/video.h"

namespace machine::snapshot {

// Packs the frame into three bytes a pixel, lets libpng encode that in memory, and hands the
// result to WriteBytes, so a failed encoding never touches the target file.
bool WritePng(const std::filesystem::path& file, const Frame& frame, std::string& error) {
  // Both factors are widened before multiplying, so the product is not computed in int. The loop
  // and libpng rely on exactly width x height pixels.
  if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != size_t(frame.width) * size_t(frame.height)) {
    error = "es gibt kein Bild zum Speichern";
    return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(frame.rgb.size() * 3);
  for (uint32_t pixel : frame.rgb) {
    // Red comes first, as PNG_FORMAT_RGB expects: 0x123456 becomes 12 34 56 hex, and the top byte
    // is dropped.
    bytes.push_back(uint8_t(pixel >> 16));
    bytes.push_back(uint8_t(pixel >> 8));
    bytes.push_back(uint8_t(pixel));
  }
  png_image image;
  // libpng requires the structure zeroed, with its version set, before first use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGB;
  // Made in memory, then saved like every other file: libpng's own file
  // writer removes its target when a write fails, even a device.
  png_alloc_size_t size = 0;
  std::string png;
  // This macro takes the address of image and size itself. It only measures; the row stride 0
  // means rows packed without gaps.
  bool made = png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr) != 0;
  if (made) {
    png.resize(size);
    made = png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), 0, nullptr) != 0;
  }
  // Runs on success and on failure, so it must stay ahead of the early return.
  png_image_free(&image);
  if (!made) {
    error = "das PNG-Bild lässt sich nicht erzeugen";
    return false;
  }
  // The second call stored the length really written in size; anything beyond it is cut.
  png.resize(size);
  return WriteBytes(file, png, error);
}

std::string PixelBytes() {
  const Vga& vga = GetVga();
  std::string out;
  if (vga.mode == kMode320x200x256) {
    out.assign(reinterpret_cast<const char*>(vga.planes[0].data()), 320 * 200);
  } else if (vga.mode == kMode640x480x16) {
    out.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) out.push_back(char(PlanarPixel(x, y)));
    }
  }
  return out;
}

std::string TextScreen() {
  const Vga& vga = GetVga();
  std::string out;
  if (!IsTextMode(vga.mode)) return out;
  for (int row = 0; row < vga.textRows; ++row) {
    std::string cp437;
    for (int col = 0; col < vga.textCols; ++col) {
      const size_t index = size_t(row) * size_t(vga.textCols) + size_t(col);
      // A cell missing from the vector becomes a blank, so the row keeps its textCols characters.
      cp437.push_back(index < vga.cells.size() ? char(vga.cells[index].ch) : ' ');
    }
    out += Utf8(cp437);
    // Added after the conversion, so the line end stays apart from the cells' own codes.
    out += '\n';
  }
  return out;
}

std::string CharsetBytes() {
  const Vga& vga = GetVga();
  return std::string(vga.charGen.begin(), vga.charGen.end());
}

std::string DacBytes() {
  const Vga& vga = GetVga();
  std::string out;
  out.reserve(768);
  for (const auto& rgb : vga.dac) out.append(rgb.begin(), rgb.end());
  return out;
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  const int failure = files::WriteFileAtomically(file, bytes);
  // WriteFileAtomically returns 0 for success, otherwise a code that ErrorText can put into words.
  if (failure != 0) {
    error = "lässt sich nicht schreiben: " + files::ErrorText(failure);
    return false;
  }
  return true;
}

}  // namespace machine::snapshot
