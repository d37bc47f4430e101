// The kit's TrueType and web fonts against the peer tools of Debian:
// ots-sanitize (what browsers check web fonts with), fontTools, fontconfig
// and Pango. A test whose tool is missing is skipped with a line naming the
// Debian package (./kit.sh check installs them all).
#include <gtest/gtest.h>

#include <png.h>

#include "tests/convert/test_files.h"

namespace {

using namespace convert_test;

// GTEST_SKIP returns from the function it stands in, so this belongs in the body of a test, ahead
// of any work; in a helper it would leave just the helper.
#define REQUIRE_TOOL(tool, package) \
  if (!HaveTool(tool)) GTEST_SKIP() << tool << " is missing: install the Debian package " << package

// `args` goes into the command line as it stands, so a caller quotes its own paths and can pass
// several arguments in one string.
Result Convert(const std::string& args) { return RunCommand(Quote(kConverter) + " " + args); }

// fontTools is Debian's python3-fonttools, which Debian's own python3 sees.
const char* const kDebianPython = "/usr/bin/python3";

// brotli is imported too because WOFF2 tables are compressed with it: without that module the
// check script would fail on the first .woff2 file, where a skip is wanted.
bool HaveFontTools() { return RunCommand(std::string(kDebianPython) + " -c 'import fontTools.ttLib, brotli'").exitCode == 0; }

// The extension is compared case by case, so a spelling such as .Fnt is not picked up.
std::vector<fs::path> KitFonts() {
  std::vector<fs::path> fonts;
  for (const auto& entry : fs::directory_iterator(kKitFonts)) {
    const std::string ext = entry.path().extension().string();
    for (const char* kit : {".FNT", ".fnt", ".GL1", ".gl1", ".GL2", ".gl2"}) {
      if (ext == kit) fonts.push_back(entry.path());
    }
  }
  // A directory is listed in no defined order; sorting makes each run go through the fonts alike.
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// Every kit font as .ttf, .otf, .woff and .woff2 in `dir`: stem.ext.
std::vector<fs::path> WriteAll(const fs::path& dir) {
  // Stems have to differ between kit fonts, as two with one stem would write to the same targets.
  // A target is listed even when its conversion failed, so the failure shows up here and again in
  // the caller.
  std::vector<fs::path> written;
  for (const fs::path& font : KitFonts()) {
    for (const char* ext : {".ttf", ".otf", ".woff", ".woff2"}) {
      const fs::path target = dir / (font.stem().string() + ext);
      const Result result = Convert(Quote(font) + " " + Quote(target));
      EXPECT_EQ(result.exitCode, 0) << font << ": " << result.output;
      // Exit code 0 is not enough: a conversion that prints a notice fails as well.
      EXPECT_TRUE(result.output.empty()) << font << ": " << result.output;
      written.push_back(target);
    }
  }
  // One more font with strikes at other scales. It exists as .ttf alone, so the fontTools script
  // finds no .otf or .woff partner for it and does not count it.
  const fs::path strikes = dir / "KRAX16-strikes.ttf";
  EXPECT_EQ(Convert("--strikes=2,3 " + Quote(kKitFonts / "KRAX16.FNT") + " " + Quote(strikes)).exitCode, 0);
  written.push_back(strikes);
  return written;
}

TEST(OutlinePeersTest, OtsSanitizeAcceptsEveryKitFont) {
  REQUIRE_TOOL("ots-sanitize", "opentype-sanitizer");
  const fs::path dir = TempDir("ots");
  for (const fs::path& file : WriteAll(dir)) {
    // The sanitized copy is overwritten from file to file; what counts is the exit code and the
    // message.
    const Result checked = RunCommand("ots-sanitize " + Quote(file) + " " + Quote(dir / "sanitized"));
    EXPECT_EQ(checked.exitCode, 0) << file.filename() << ": " << checked.output;
    EXPECT_NE(checked.output.find("File sanitized successfully"), std::string::npos) << file.filename() << ": " << checked.output;
  }
}

// fontTools reads every table of every file; the outlines in the web fonts,
// unpacked, are those of the TrueType font.
TEST(OutlinePeersTest, FontToolsOpensEveryKitFont) {
  if (!HaveFontTools()) GTEST_SKIP() << "fontTools is missing: install the Debian packages python3-fonttools python3-brotli";
  const fs::path dir = TempDir("fonttools");
  WriteAll(dir);
  // A failed assert ends Python with a nonzero code and the path in its output. 257 glyphs are the
  // 256 kit codes and one glyph before them. A glyph without contours is compared as an empty
  // list, since it has no coordinates to ask for.
  const std::string script = R"PY(
import glob, os, sys, warnings
from fontTools.ttLib import TTFont
warnings.simplefilter("ignore")
def outlines(path):
    font = TTFont(path)
    for tag in font.keys():
        font[tag]  # every table decompiled
    assert font["maxp"].numGlyphs == 257, path
    assert font["OS/2"].version == 4 and font["OS/2"].fsType == 0, path
    assert font["post"].formatType == 3.0, path
    assert font["head"].unitsPerEm % 128 == 0, path
    assert any(st.format == 4 for st in font["cmap"].tables), path
    assert "Regular" == font["name"].getDebugName(2), path
    assert font["name"].getDebugName(256).startswith("SPACING="), path
    glyf = font["glyf"]
    return {name: glyf[name].getCoordinates(glyf)[0] if glyf[name].numberOfContours > 0 else []
            for name in font.getGlyphOrder()}
checked = 0
for ttf in sorted(glob.glob(os.path.join(sys.argv[1], "*.ttf"))):
    base = outlines(ttf)
    for other in (".otf", ".woff", ".woff2"):
        path = ttf[:-4] + other
        if os.path.exists(path):
            assert outlines(path) == base, path
            checked += 1
print("checked", checked)
)PY";
  WriteFile(dir / "check.py", script);
  const Result result = RunCommand(std::string(kDebianPython) + " " + Quote(dir / "check.py") + " " + Quote(dir));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The script passes over partners that do not exist, so the count is what proves they were all
  // there: three for each kit font, 21 for seven fonts.
  EXPECT_NE(result.output.find("checked " + std::to_string(3 * KitFonts().size())), std::string::npos) << result.output;
}

// Terminals list monospaced fonts: fontconfig finds the fixed-width ones so.
TEST(OutlinePeersTest, FontconfigTakesFixedWidthFontsForMonospaced) {
  REQUIRE_TOOL("fc-scan", "fontconfig");
  const fs::path dir = TempDir("fc-scan");
  for (const fs::path& font : KitFonts()) {
    const fs::path ttf = dir / (font.stem().string() + ".ttf");
    ASSERT_EQ(Convert(Quote(font) + " " + Quote(ttf)).exitCode, 0) << font;
    // The format holds the one property and no line break, so the output can be compared whole:
    // 100 is fontconfig's value for monospaced, and a proportional font has no spacing property,
    // which prints as nothing.
    const Result scanned = RunCommand("fc-scan --format '%{spacing}' " + Quote(ttf));
    ASSERT_EQ(scanned.exitCode, 0) << scanned.output;
    const bool variable = font.extension() == ".GL2" || font.extension() == ".gl2";
    EXPECT_EQ(scanned.output, variable ? "" : "100") << font.filename();
  }
}

// The picture as one byte a pixel, rows without padding (stride 0). It is empty when the file
// can't be read. The width is handed back because two pictures of different shape can have the
// same number of bytes.
std::vector<uint8_t> PngGray(const fs::path& file, uint32_t& width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
  image.format = PNG_FORMAT_GRAY;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  width = image.width;
  return pixels;
}

// Pango with the TrueType font installed draws what it draws with the
// OpenType bitmap font, pixel for pixel (the bitmap font's own check is
// in the peer tools' tests).
TEST(OutlinePeersTest, PangoDrawsTheTrueTypeFontAsTheBitmapFont) {
  REQUIRE_TOOL("pango-view", "pango1.0-tools");
  const fs::path dir = TempDir("pango-ttf");
  const std::string text = "Grüße, ÄÖÜ – „so“ ░▒▓ ╔═╗ ½ ß";
  for (const char* font : {"KRAX16.FNT", "old-germ.gl2", "SMALL6.GL1"}) {
    // One name serves as the font's file name and as the family asked of Pango. Letters and digits
    // alone are kept, so old-germ.gl2 gives Glyphraoldgerm and no hyphen gets into the font
    // description.
    std::string family = "Glyphra";
    for (char c : fs::path(font).stem().string()) {
      if (std::isalnum(static_cast<unsigned char>(c))) family += c;
    }
    const std::string original = ReadFile(kKitFonts / font);
    // A file without a header is 256 glyphs of one byte a row, so 4096 bytes mean 16 rows. The
    // other types start with three header bytes, which leave a remainder, and the first of these
    // is the height.
    const int height = original.size() % 256 == 0 ? int(original.size() / 256) : static_cast<unsigned char>(original[0]);
    std::vector<std::vector<uint8_t>> pictures;
    uint32_t widths[2] = {0, 0};
    for (const char* type : {"otb", "ttf"}) {
      const fs::path fonts = dir / type, conf = dir / (std::string(type) + ".conf"), picture = dir / (std::string(type) + ".png");
      // Both types carry the same family name, so each gets a folder of its own, emptied of the
      // font of an earlier run.
      fs::remove_all(fonts);
      fs::create_directories(fonts);
      ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(fonts / (family + "." + type))).exitCode, 0) << font;
      // This configuration knows the one folder, so Pango can't fall back on an installed font and
      // the two types don't share a cache.
      WriteFile(conf, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts.string() + "</dir><cachedir>" +
                          (dir / "cache" / type).string() + "</cachedir></fontconfig>\n");
      // Drawn at the font's own height in pixels and without grey levels, so that a pixel of the
      // font is a pixel of the picture. The UTF-8 locale is for the text's characters beyond
      // ASCII.
      const Result drawn = RunCommand("LC_ALL=C.UTF-8 FONTCONFIG_FILE=" + Quote(conf) + " pango-view --no-display --pixels " +
                                      "--antialias=none --hinting=full --font='" + family + " " + std::to_string(height) +
                                      "px' --text='" + text + "' --output=" + Quote(picture));
      ASSERT_EQ(drawn.exitCode, 0) << font << ": " << drawn.output;
      // The index is taken before the picture is added: 0 for otb, 1 for ttf.
      pictures.push_back(PngGray(picture, widths[pictures.size()]));
      // Without this, two unreadable pictures would compare as equal below.
      ASSERT_FALSE(pictures.back().empty()) << font << " " << type;
    }
    EXPECT_EQ(widths[0], widths[1]) << font;
    EXPECT_TRUE(pictures[0] == pictures[1]) << font << ": the TrueType font draws other pixels than the bitmap font";
  }
}

}  // namespace
