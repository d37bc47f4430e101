// BMFont's text descriptor, its page through libpng's simplified API.
#include "convert/bmfont_format.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <memory>
#include <set>

#include "convert/bitmap_font.h"
#include "convert/code_page.h"

namespace convert {
namespace {

constexpr int kColumns = 16;  // glyphs a row of the page, at least
// Bounds the sides of a page read from PNG as well as a glyph's x and y, so a decoded page takes
// at most 16384 x 16384 x 4 bytes, 1 GiB.
constexpr int kMaxPageSide = 16384;

// The words of a descriptor line: its tag, then key=value pairs (a value in
// quotes may hold blanks).
struct Line {
  std::string tag;
  std::map<std::string, std::string> values;
};

// One cursor walks the text once: page id=0 file="a b.png" gives the tag page, id as 0 and file as
// a b.png. An empty line gives an empty tag, which ReadBmFont passes over.
Line Split(const std::string& text) {
  Line line;
  size_t at = 0;
  // '\r' counts as a blank because ReadBmFont cuts lines at '\n' alone; otherwise the end of a
  // CRLF line would follow the last value as a key of its own.
  auto skipBlanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
  };
  skipBlanks();
  while (at < text.size() && text[at] != ' ' && text[at] != '\t') line.tag += text[at++];
  for (skipBlanks(); at < text.size(); skipBlanks()) {
    // Each pass moves on: it starts at a character that is no blank and takes it into the key or,
    // if it is '=', steps over it.
    std::string key;
    while (at < text.size() && text[at] != '=' && text[at] != ' ' && text[at] != '\t') key += text[at++];
    std::string value;
    if (at < text.size() && text[at] == '=') {
      ++at;
      if (at < text.size() && text[at] == '"') {
        // There are no escapes: the next quote ends the value, and without one the value runs to
        // the end of the line.
        const size_t end = text.find('"', at + 1);
        value = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end == std::string::npos ? text.size() : end + 1;
      } else {
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r') value += text[at++];
      }
    }
    // A key without '=' is kept with an empty value, which Number refuses later; of a key given
    // twice the last value stays.
    line.values[key] = value;
  }
  return line;
}

struct Picture {
  int width = 0, height = 0;
  // Four bytes a pixel, row by row from the top without padding, as the row stride 0 in the libpng
  // calls expects.
  std::vector<uint8_t> rgba;
};

std::string EncodePng(const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer the call only works out how many bytes the PNG needs; the second call writes
  // them.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
    throw ConvertError("Die Seite der BMFont-Schrift lässt sich nicht als PNG schreiben.");
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr)) {
    throw ConvertError("Die Seite der BMFont-Schrift lässt sich nicht als PNG schreiben.");
  }
  out.resize(size);
  return out;
}

Picture DecodePng(const std::string& bytes, const std::string& what) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw ConvertError("Die Seite " + what + " ist kein lesbares PNG-Bild.");
  }
  // Frees libpng's reading state on the throws below too; once png_image_finish_read has released
  // it, this does nothing more.
  std::unique_ptr<png_image, void (*)(png_image*)> owner(&image, png_image_free);
  // Only the header has been read here, so an oversized picture is refused before its pixels get
  // memory.
  if (image.width > png_uint_32(kMaxPageSide) || image.height > png_uint_32(kMaxPageSide)) {
    throw ConvertError("Die Seite " + what + " ist zu groß (höchstens " + std::to_string(kMaxPageSide) + " Pixel je Seite).");
  }
  // Set after the header read, which fills in the file's own format: libpng then converts grey or
  // palette pictures to RGBA, and PNG_IMAGE_SIZE counts four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    throw ConvertError("Die Seite " + what + " ist beschädigt.");
  }
  return picture;
}

// The bounds are inclusive and the whole text must be the number: 12 passes, while 12px, 1.5, +3
// and an empty value throw, as does a missing key.
long Number(const Line& line, const std::string& key, const std::string& name, long low, long high) {
  auto found = line.values.find(key);
  long value = 0;
  if (found == line.values.end()) throw ConvertError("Der BMFont-Schrift " + name + " fehlt in »" + line.tag + "« der Wert " + key + ".");
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw ConvertError("Die BMFont-Schrift " + name + " hat in »" + line.tag + "« den falschen Wert " + key + "=" + text + ".");
  }
  return value;
}

}  // namespace

// Glyph g belongs to slot g of the page's grid, counted row by row. A glyph that is left out keeps
// its slot blank, so positions follow from g alone.
BmFontFiles WriteBmFont(const SourceFont& font, const std::string& name) {
  const int ascent = WholeAscent(font);
  const bool variable = font.hints.variable;
  // Each glyph in a cell of the page, one pixel apart; as wide as the font
  // (fixed) or its ink (variable), always as high as the line.
  const int count = int(font.glyphs.size());
  // A square page for many glyphs, so that no side grows past what engines load.
  int columns = kColumns;
  while (columns * columns < count) ++columns;
  // 256 glyphs take 16 columns and 16 rows; 300 take 18 columns, since 17 x 17 is only 289, and
  // (300 + 17) / 18 = 17 rows.
  const int cellWidth = std::max(1, font.width), rows = std::max(1, (count + columns - 1) / columns);
  Picture page;
  // One pixel follows each cell and one precedes the first: 16 columns of 8 pixels make 16 x 9 + 1
  // = 145.
  page.width = columns * (cellWidth + 1) + 1;
  page.height = rows * (font.height + 1) + 1;
  page.rgba.assign(size_t(page.width) * page.height * 4, 0);
  const CodePage& codePage = CodePage::Get(font.codePage);
  std::string chars;
  std::set<long> ids;
  int written = 0;
  for (int g = 0; g < count; ++g) {
    const SourceGlyph& glyph = font.glyphs[g];
    const long id = font.unicodeMapped                    ? (glyph.unicode.empty() ? -1 : long(glyph.unicode[0]))
                    : glyph.code >= 0 && glyph.code < 256 ? long(codePage.CodePoint(int(glyph.code)))
                                                          : -1;
    // The first glyph with an id wins; one without an id or with a repeated id gets no char line
    // and is not counted in written.
    if (id < 0 || !ids.insert(id).second) continue;
    // With 16 columns and cells of 8 x 16, glyph 17 is in column 1 of row 1: x0 = 1 + 9 = 10, y0 =
    // 1 + 17 = 18.
    const int x0 = 1 + (g % columns) * (cellWidth + 1), y0 = 1 + (g / columns) * (font.height + 1);
    const int ink = InkRight(font, glyph);
    const int width = variable ? ink : font.width;
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!glyph.pixels[size_t(y) * font.width + x]) continue;
        uint8_t* pixel = &page.rgba[(size_t(y0 + y) * page.width + x0 + x) * 4];
        std::fill(pixel, pixel + 4, uint8_t(255));
      }
    }
    // The glyph's own advance comes first. Without one, and without a spacing hint, ink up to
    // column 5 advances 6 in a variable font, and a fixed font 8 wide advances 8. Negative results
    // become 0.
    const int advance = std::max(0, glyph.advance.value_or(variable ? ink + font.hints.spacing.value_or(1)
                                                                    : font.width + font.hints.spacing.value_or(0)));
    // The box starts at column 0 of the cell, so xoffset moves it left until originColumn meets
    // the pen; yoffset is 0 because the box is as high as the line.
    chars += "char id=" + std::to_string(id) + " x=" + std::to_string(x0) + " y=" + std::to_string(y0) +
             " width=" + std::to_string(width) + " height=" + std::to_string(font.height) +
             " xoffset=" + std::to_string(-font.originColumn) + " yoffset=0 xadvance=" + std::to_string(advance) +
             " page=0 chnl=15\n";
    ++written;
  }
  BmFontFiles files;
  files.pageName = name + "_0.png";
  std::string face;
  // A quote in the name would end the face value early, as Split shows.
  for (char c : name) face += c == '"' ? '\'' : c;
  // common and page must stand before the char lines, since ReadBmFont needs the base and the
  // page's pixels as soon as it meets a glyph. The count is that of the lines written, not of the
  // font's glyphs.
  files.descriptor = "info face=\"" + face + "\" size=" + std::to_string(font.height) +
                     " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n" +
                     "common lineHeight=" + std::to_string(font.height) + " base=" + std::to_string(ascent) +
                     " scaleW=" + std::to_string(page.width) + " scaleH=" + std::to_string(page.height) +
                     " pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n" + "page id=0 file=\"" +
                     files.pageName + "\"\n" + "chars count=" + std::to_string(written) + "\n" + chars;
  files.page = EncodePng(page);
  return files;
}

// Reads the lines in one pass, copying each glyph's pixels out of its page at its char line, then
// leaves the common cell to CellFont. Lines with other tags, such as chars, are ignored.
SourceFont ReadBmFont(const std::string& descriptor, const std::string& name,
                      const std::function<std::string(const std::string&)>& readPage) {
  std::map<long, Picture> pages;
  BitmapFont font;
  std::optional<long> lineHeight, base;
  std::set<long> advances;
  std::vector<std::pair<Line, size_t>> charLines;
  size_t at = 0;
  bool sawInfo = false;
  while (at < descriptor.size()) {
    size_t end = descriptor.find('\n', at);
    if (end == std::string::npos) end = descriptor.size();
    const Line line = Split(descriptor.substr(at, end - at));
    // For a last line without '\n' this steps past the end of the text, which ends the loop.
    at = end + 1;
    if (line.tag == "info") {
      sawInfo = true;
    } else if (line.tag == "common") {
      lineHeight = Number(line, "lineHeight", name, 1, kMaxBitmapSide);
      base = Number(line, "base", name, 0, kMaxBitmapSide);
    } else if (line.tag == "page") {
      const long id = Number(line, "id", name, 0, 255);
      auto file = line.values.find("file");
      if (file == line.values.end() || file->second.empty()) throw ConvertError("Der BMFont-Schrift " + name + " fehlt der Name einer Seite.");
      if (file->second.find('/') != std::string::npos || file->second.find('\\') != std::string::npos) {
        throw ConvertError("Die BMFont-Schrift " + name + " nennt eine Seite in einem anderen Ordner: »" + file->second + "«.");
      }
      pages[id] = DecodePng(readPage(file->second), "»" + file->second + "«");
    } else if (line.tag == "char") {
      // 0x110000 is how many values an id can take, 0 to 0x10FFFF; repeated ids count as well.
      if (font.glyphs.size() >= 0x110000) throw ConvertError("Die BMFont-Schrift " + name + " hat zu viele Glyphen.");
      PlacedGlyph glyph;
      glyph.encoding = Number(line, "id", name, 0, 0x10FFFF);
      const long x = Number(line, "x", name, 0, kMaxPageSide), y = Number(line, "y", name, 0, kMaxPageSide);
      glyph.width = int(Number(line, "width", name, 0, kMaxBitmapSide));
      glyph.height = int(Number(line, "height", name, 0, kMaxBitmapSide));
      const long xOffset = Number(line, "xoffset", name, -kMaxBitmapSide, kMaxBitmapSide);
      const long yOffset = Number(line, "yoffset", name, -kMaxBitmapSide, kMaxBitmapSide);
      glyph.advance = int(Number(line, "xadvance", name, -kMaxBitmapSide, kMaxBitmapSide));
      // A missing page means page 0, but a malformed one still throws.
      const long pageId = line.values.count("page") ? Number(line, "page", name, 0, 255) : 0;
      if (!base) throw ConvertError("Der BMFont-Schrift " + name + " fehlt vor den Glyphen die Zeile »common«.");
      auto page = pages.find(pageId);
      if (page == pages.end()) throw ConvertError("Die BMFont-Schrift " + name + " nennt die Seite " + std::to_string(pageId) + ", die sie nicht hat.");
      // Keeps the pixel reads below inside rgba. The limits given to Number keep these sums small,
      // so they cannot overflow.
      if (x + glyph.width > page->second.width || y + glyph.height > page->second.height) {
        throw ConvertError("Eine Glyphe der BMFont-Schrift " + name + " liegt außerhalb ihrer Seite.");
      }
      glyph.xOffset = int(xOffset);
      // BMFont measures down from the top of the line, PlacedGlyph up from the baseline to the
      // box's lower edge: base 12, yoffset 3 and height 11 give -2, two rows below the baseline.
      glyph.yOffset = int(*base - yOffset - glyph.height);
      glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
      for (int r = 0; r < glyph.height; ++r) {
        for (int c = 0; c < glyph.width; ++c) {
          const uint8_t* pixel = &page->second.rgba[(size_t(y + r) * page->second.width + size_t(x + c)) * 4];
          // Ink is opaque and light: white on a transparent page.
          glyph.pixels[size_t(r) * glyph.width + c] = pixel[3] >= 128 && pixel[0] + pixel[1] + pixel[2] >= 3 * 128;
        }
      }
      // Only glyphs with ink count, so a blank one with an advance of its own does not make the
      // font proportional.
      if (std::find(glyph.pixels.begin(), glyph.pixels.end(), 1) != glyph.pixels.end()) advances.insert(*glyph.advance);
      font.glyphs.push_back(std::move(glyph));
    }
  }
  // base is set in the same branch as lineHeight, so this check also covers the use of *base
  // below.
  if (!sawInfo || !lineHeight) throw ConvertError("Die Datei " + name + " ist keine BMFont-Schrift im Textformat (»info« und »common« fehlen).");
  if (font.glyphs.empty()) throw ConvertError("Die BMFont-Schrift " + name + " enthält keine Glyphe.");
  font.boxesInCell = true;
  // A lineHeight of 16 with base 12 gives ascent 12 and descent 4. SPACING is P only when inked
  // glyphs differ in their advance.
  font.properties = {{"CHARSET_REGISTRY", "ISO10646"}, {"CHARSET_ENCODING", "1"}, {"FONT_ASCENT", std::to_string(*base)}, {"FONT_DESCENT", std::to_string(*lineHeight - *base)}, {"SPACING", advances.size() > 1 ? "P" : "C"}};
  return CellFont(font, name);
}

}  // namespace convert
