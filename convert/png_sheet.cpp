// The glyph sheet through libpng, in memory.
#include "convert/png_sheet.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

namespace convert {
namespace {

constexpr int kGrid = 16;
constexpr int kMaxCell = 256;
constexpr int kMaxSide = kGrid * kMaxCell + kGrid + 1;
constexpr char kTextKey[] = "Glyphra";
constexpr png_byte kPaper = 0, kInk = 1, kLine = 2;

// How the cells lie in the picture: `border` pixels before the first cell,
// `gap` pixels between two cells.
struct Grid {
  int cellWidth = 0, cellHeight = 0, border = 0, gap = 0;
  int X(int column, int k) const { return border + column * (cellWidth + gap) + k; }
  int Y(int row, int r) const { return border + row * (cellHeight + gap) + r; }
};

struct Picture {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgba;   // 4 bytes a pixel
  std::vector<png_bytep> rows;  // into rgba
  std::string text;             // the Glyphra tEXt chunk, if any
  std::string error;            // what failed, in German
};

struct MemoryReader {
  const std::string* bytes;
  size_t at;
};

// Ends decoding with `why` as the picture's error (libpng's own messages are
// English and are not shown; see OnError).
[[noreturn]] void Fail(png_structp png, const char* why) {
  if (auto* picture = static_cast<Picture*>(png_get_error_ptr(png)); picture != nullptr) picture->error = why;
  png_error(png, why);
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->bytes->size() - reader->at < length) Fail(png, "die Datei endet zu früh");
  std::memcpy(out, reader->bytes->data() + reader->at, length);
  reader->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// libpng's messages are English and technical ("IDAT: invalid code lengths
// set"): a person is told which part of the file is damaged, in German.
void OnError(png_structp png, png_const_charp message) {
  auto* picture = static_cast<Picture*>(png_get_error_ptr(png));
  if (picture != nullptr && picture->error.empty()) {
    const std::string_view text = message != nullptr ? message : "";
    const bool namesChunk = text.size() > 5 && text[4] == ':' &&
                            std::all_of(text.begin(), text.begin() + 4, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    picture->error = namesChunk ? "der Abschnitt " + std::string(text.substr(0, 4)) + " ist beschädigt"
                                : std::string("die Datei ist beschädigt");
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Whether every chunk of a PNG file, up to its end chunk, lies inside the
// file. libpng allocates the length a chunk declares before it reads the
// chunk, so a few bytes that claim a text chunk of 2 GB would otherwise cost
// 2 GB of memory.
bool ChunksInsideFile(const std::string& bytes) {
  size_t at = 8;                     // behind the signature
  while (bytes.size() - at >= 12) {  // length, type, data, CRC
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<uint8_t>(bytes[at + i]);
    if (length > bytes.size() - at - 12) return false;
    if (bytes.compare(at + 4, 4, "IEND") == 0) break;
    at += 12 + size_t(length);
  }
  return true;
}

// Decodes into `picture` (as RGBA); false with picture->error set on failure.
// Everything that changes after setjmp lives behind the pointers, so the
// jump back skips no destructor.
bool Decode(const std::string& bytes, Picture* picture, MemoryReader* reader) {
  if (!ChunksInsideFile(bytes)) {
    picture->error = "die Datei endet zu früh";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, picture, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  reader->bytes = &bytes;
  reader->at = 0;
  png_set_read_fn(png, reader, ReadFromMemory);
  png_read_info(png, info);
  if (png_get_image_width(png, info) > png_uint_32(kMaxSide) || png_get_image_height(png, info) > png_uint_32(kMaxSide)) {
    picture->error = "es ist " + std::to_string(png_get_image_width(png, info)) + " x " +
                     std::to_string(png_get_image_height(png, info)) + " Pixel groß (höchstens " +
                     std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + ")";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  picture->width = png_get_image_width(png, info);
  picture->height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != size_t(picture->width) * 4) Fail(png, "unerwartetes Pixelformat");
  picture->rgba.resize(size_t(picture->width) * picture->height * 4);
  picture->rows.resize(picture->height);
  for (png_uint_32 y = 0; y < picture->height; ++y) {
    picture->rows[y] = picture->rgba.data() + size_t(y) * picture->width * 4;
  }
  png_read_image(png, picture->rows.data());
  png_read_end(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(texts[i].key, kTextKey) == 0) picture->text.assign(texts[i].text, texts[i].text_length);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// "cell=8x16 kind=fixed spacing=1 [space=4]" as key/value pairs.
std::map<std::string, std::string> ParseText(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return values;
}

std::optional<int> Int(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// The grid of a side of `length` pixels: with a frame (16 c + 17), with lines
// between the cells only (16 c + 15) or without lines (16 c).
std::optional<Grid> GridOf(int length) {
  Grid grid;
  if (length >= 2 * kGrid + 1 && (length - (kGrid + 1)) % kGrid == 0) {
    grid.cellWidth = (length - (kGrid + 1)) / kGrid;
    grid.border = grid.gap = 1;
  } else if (length >= 2 * kGrid - 1 && (length - (kGrid - 1)) % kGrid == 0) {
    grid.cellWidth = (length - (kGrid - 1)) / kGrid;
    grid.gap = 1;
  } else if (length >= kGrid && length % kGrid == 0) {
    grid.cellWidth = length / kGrid;
  } else {
    return std::nullopt;
  }
  return grid;
}

// A palette picture of paper, ink and lines with the tEXt chunk, into `out`.
bool Encode(const std::vector<png_bytep>& rows, int width, int height, const std::string& text, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_color palette[3] = {{255, 255, 255}, {0, 0, 0}, {160, 160, 160}};
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_NONE;
  chunk.key = const_cast<char*>(kTextKey);
  chunk.text = const_cast<char*>(text.c_str());
  chunk.text_length = text.size();
  png_set_write_fn(png, out, WriteToMemory, Flush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 3);
  png_set_text(png, info, &chunk, 1);
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePngSheet(const SourceFont& font) {
  if (font.glyphs.size() > size_t(kGlyphs)) {
    throw ConvertError("Ein PNG-Bild hält 256 Glyphen; die Schrift hat " + std::to_string(font.glyphs.size()) +
                       " (mit --crop kommen die ersten 256 hinein).");
  }
  // A font by position keeps its codes' cells; one by code point its order.
  std::vector<int> cellOf(font.glyphs.size());
  std::vector<bool> taken(kGlyphs, false);
  bool byCode = !font.unicodeMapped;
  for (size_t g = 0; g < font.glyphs.size() && byCode; ++g) {
    const long code = font.glyphs[g].code;
    byCode = code >= 0 && code < kGlyphs && !taken[size_t(code)];
    if (byCode) taken[size_t(code)] = true;
  }
  for (size_t g = 0; g < font.glyphs.size(); ++g) cellOf[g] = byCode ? int(font.glyphs[g].code) : int(g);
  const Grid grid{font.width, font.height, 1, 1};
  const int width = kGrid * font.width + kGrid + 1, height = kGrid * font.height + kGrid + 1;
  std::vector<png_byte> pixels(size_t(width) * height, kLine);
  for (int cell = 0; cell < kGlyphs; ++cell) {
    for (int r = 0; r < font.height; ++r) {
      for (int k = 0; k < font.width; ++k) pixels[size_t(grid.Y(cell / kGrid, r)) * width + grid.X(cell % kGrid, k)] = kPaper;
    }
  }
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    const int cell = cellOf[g];
    for (int r = 0; r < font.height; ++r) {
      for (int k = 0; k < font.width; ++k) {
        if (font.glyphs[g].pixels[size_t(r) * font.width + k]) pixels[size_t(grid.Y(cell / kGrid, r)) * width + grid.X(cell % kGrid, k)] = kInk;
      }
    }
  }
  const bool variable = font.hints.variable;
  std::string text = "cell=" + std::to_string(font.width) + "x" + std::to_string(font.height) +
                     (variable ? " kind=variable" : " kind=fixed") + " spacing=" + std::to_string(font.hints.spacing.value_or(1));
  if (variable) text += " space=" + std::to_string(font.hints.spaceWidth.value_or(font.width));

  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * width;
  std::string out;
  if (!Encode(rows, width, height, text, &out)) throw ConvertError("Das PNG-Bild lässt sich nicht erzeugen.");
  return out;
}

std::string WritePngSheet(const GlyphSet& set) { return WritePngSheet(KitAsWhole(set, false)); }

SourceFont ReadPngSheet(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    throw ConvertError("Die Datei " + name + " ist kein PNG-Bild.");
  }
  Picture picture;
  MemoryReader reader{};
  if (!Decode(bytes, &picture, &reader)) {
    throw ConvertError("Das PNG-Bild " + name + " lässt sich nicht lesen" +
                       (picture.error.empty() ? std::string(".") : ": " + picture.error + "."));
  }
  const int width = int(picture.width), height = int(picture.height);

  // The grid the tEXt chunk names, when it fits the picture; else the one its size tells.
  std::optional<Grid> grid;
  const auto values = ParseText(picture.text);
  if (values.count("cell")) {
    const std::string& cell = values.at("cell");
    const size_t x = cell.find('x');
    const auto cellWidth = Int(cell.substr(0, x), 1, kMaxCell);
    const auto cellHeight = x == std::string::npos ? std::nullopt : Int(cell.substr(x + 1), 1, kMaxCell);
    if (cellWidth && cellHeight && width == kGrid * *cellWidth + kGrid + 1 && height == kGrid * *cellHeight + kGrid + 1) {
      grid = Grid{*cellWidth, *cellHeight, 1, 1};
    }
  }
  if (!grid) {
    const auto across = GridOf(width), down = GridOf(height);
    if (!across || !down || across->border != down->border || across->gap != down->gap) {
      throw ConvertError("Das Bild " + name + " (" + std::to_string(width) + " x " + std::to_string(height) +
                         " Pixel) passt zu keinem Raster von 16 x 16 Zellen.");
    }
    grid = Grid{across->cellWidth, down->cellWidth, across->border, across->gap};
  }

  SourceFont font;
  font.width = grid->cellWidth;
  font.height = grid->cellHeight;
  font.glyphs.resize(kGlyphs);
  for (int code = 0; code < kGlyphs; ++code) {
    SourceGlyph& glyph = font.glyphs[code];
    glyph.code = code;
    glyph.pixels.assign(size_t(font.width) * font.height, 0);
    for (int r = 0; r < font.height; ++r) {
      for (int k = 0; k < font.width; ++k) {
        const png_byte* p = &picture.rgba[(size_t(grid->Y(code / kGrid, r)) * width + grid->X(code % kGrid, k)) * 4];
        const int luma = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
        glyph.pixels[size_t(r) * font.width + k] = p[3] >= 128 && luma < 128;
      }
    }
  }
  if (values.count("kind")) font.hints.variable = values.at("kind") == "variable";
  if (values.count("spacing")) font.hints.spacing = Int(values.at("spacing"), 0, 255);
  if (values.count("space")) font.hints.spaceWidth = Int(values.at("space"), 0, 255);
  return font;
}

}  // namespace convert
