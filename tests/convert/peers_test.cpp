// Our files against Debian's own font tools, and Debian's fonts through the
// kit and back. A test whose tool or font is missing is skipped with a line
// naming the Debian package (./kit.sh check installs them all).
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <sstream>

#include "convert/console_equivalents.h"
#include "convert/font_model.h"
#include "tests/convert/test_files.h"

#include <png.h>

namespace {

using namespace convert_test;

const char* const kConsoleFonts = "/usr/share/consolefonts";
const char* const kX11Fonts = "/usr/share/fonts/X11/misc";

#define REQUIRE_TOOL(tool, package) \
  if (!HaveTool(tool)) GTEST_SKIP() << tool << " is missing: install the Debian package " << package
#define REQUIRE_FILE(file, package) \
  if (!fs::exists(file)) GTEST_SKIP() << file << " is missing: install the Debian package " << package

Result Convert(const std::string& args) { return RunCommand(Quote(kConverter) + " " + args); }

// kbd's reading of a PSF Unicode table: glyph -> code points.
std::map<int, std::vector<char32_t>> KbdTable(const fs::path& psf, const fs::path& dir) {
  const fs::path table = dir / "table.txt";
  const Result result = RunCommand("psfgettable " + Quote(psf) + " " + Quote(table));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::map<int, std::vector<char32_t>> glyphs;
  std::istringstream lines(ReadFile(table));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string index;
    words >> index;
    auto& points = glyphs[std::stoi(index, nullptr, 16)];
    for (std::string word; words >> word;) {
      if (word.rfind("U+", 0) == 0) points.push_back(char32_t(std::stoul(word.substr(2), nullptr, 16)));
    }
  }
  return glyphs;
}

// The glyph rows of a PSF file of glyphs at most 8 pixels wide, read here on their own.
std::vector<std::string> PsfGlyphs(const std::string& psf) {
  size_t start = 4, glyphBytes = static_cast<unsigned char>(psf[3]), count = (psf[2] & 1) ? 512 : 256;
  if (static_cast<unsigned char>(psf[0]) == 0x72) {
    auto le32 = [&](size_t at) { return size_t(static_cast<unsigned char>(psf[at])) | size_t(static_cast<unsigned char>(psf[at + 1])) << 8; };
    start = le32(8);
    count = le32(16);
    glyphBytes = le32(20);
  }
  std::vector<std::string> glyphs;
  for (size_t g = 0; g < count; ++g) glyphs.push_back(psf.substr(start + g * glyphBytes, glyphBytes));
  return glyphs;
}

TEST(PeerToolsTest, KbdReadsOurPsfFilesAndTheirTables) {
  REQUIRE_TOOL("psfxtable", "kbd");
  REQUIRE_TOOL("psfgettable", "kbd");
  const fs::path dir = TempDir("kbd");
  for (const char* font : {"KRAX16.FNT", "standard.gl1", "old-germ.gl2", "BIG20.GL1"}) {
    for (const char* version : {"", "--psf1"}) {
      const std::string what = std::string(font) + " " + version;
      const fs::path ours = dir / "ours.psf", again = dir / "again.psf", back = dir / ("back" + fs::path(font).extension().string());
      ASSERT_EQ(Convert(std::string(version) + " " + Quote(kKitFonts / font) + " " + Quote(ours)).exitCode, 0) << what;
      const Result rewrite = RunCommand("psfxtable -i " + Quote(ours) + " -o " + Quote(again));
      ASSERT_EQ(rewrite.exitCode, 0) << what << ": " << rewrite.output;
      EXPECT_TRUE(rewrite.output.empty()) << what << ": " << rewrite.output;
      const auto table = KbdTable(ours, dir);
      ASSERT_EQ(table.size(), 256u) << what;
      // Each glyph's own character first, then those a console shows with it.
      std::set<char32_t> seen;
      for (int code = 0; code < 256; ++code) {
        std::vector<char32_t> expected = {convert::KitCodePoint(code)};
        for (char32_t cp : convert::ConsoleEquivalents(code)) expected.push_back(cp);
        EXPECT_EQ(table.at(code), expected) << what << " code " << code;
        for (char32_t cp : table.at(code)) EXPECT_TRUE(seen.insert(cp).second) << what << " U+" << std::hex << uint32_t(cp) << " twice";
      }
      for (const auto& [code, points] : std::map<int, std::vector<char32_t>>{
               {0x2D, {U'‐', U'–', U'−'}}, {0x27, {U'‘', U'’'}}, {0x22, {U'„', U'“'}}, {0xE1, {U'β'}}, {0xEA, {U'\u2126'}}, {0xE6, {U'μ'}}}) {
        for (char32_t cp : points) {
          EXPECT_NE(std::find(table.at(code).begin(), table.at(code).end(), cp), table.at(code).end())
              << what << " code " << code << " lacks U+" << std::hex << uint32_t(cp);
        }
      }
      // What kbd wrote from our file comes back as the kit's font.
      const std::string original = ReadFile(kKitFonts / font);
      std::string options;
      if (original.size() % 256 == 3) {
        options = "--spacing " + std::to_string(static_cast<unsigned char>(original[2])) + " --space-width " +
                  std::to_string(static_cast<unsigned char>(original[1]));
      }
      ASSERT_EQ(Convert(options + " " + Quote(again) + " " + Quote(back)).exitCode, 0) << what;
      if (std::string(version).empty() || original[1] == 8 || fs::path(font).extension() != ".gl1") {
        EXPECT_TRUE(ReadFile(back) == original) << what;
      } else {
        EXPECT_EQ(ReadFile(back).substr(3), original.substr(3)) << what;  // PSF 1 is 8 wide
      }
    }
  }
}

TEST(PeerToolsTest, BdftopcfCompilesOurBdfFilesAndPcf2bdfGivesThemBack) {
  REQUIRE_TOOL("bdftopcf", "xfonts-utils");
  REQUIRE_TOOL("pcf2bdf", "pcf2bdf");
  const fs::path dir = TempDir("bdftopcf");
  for (const char* font : {"KRAX16.FNT", "standard.gl1", "old-germ.gl2", "SMALL6.GL1", "THIN10.GL2"}) {
    for (const char* encoding : {"", "--cp437"}) {
      const std::string what = std::string(font) + " " + encoding;
      const fs::path ours = dir / "ours.bdf", pcf = dir / "ours.pcf", again = dir / "again.bdf",
                     back = dir / ("back" + fs::path(font).extension().string());
      ASSERT_EQ(Convert(std::string(encoding) + " " + Quote(kKitFonts / font) + " " + Quote(ours)).exitCode, 0) << what;
      const Result compiled = RunCommand("bdftopcf -o " + Quote(pcf) + " " + Quote(ours));
      ASSERT_EQ(compiled.exitCode, 0) << what << ": " << compiled.output;
      EXPECT_TRUE(compiled.output.empty()) << what << ": " << compiled.output;
      const Result decompiled = RunCommand("pcf2bdf -o " + Quote(again) + " " + Quote(pcf));
      ASSERT_EQ(decompiled.exitCode, 0) << what << ": " << decompiled.output;
      const Result converted = Convert(Quote(again) + " " + Quote(back));
      ASSERT_EQ(converted.exitCode, 0) << what << ": " << converted.output;
      EXPECT_TRUE(ReadFile(back) == ReadFile(kKitFonts / font)) << what;
    }
  }
}

TEST(DebianFontsTest, ConsoleFontsIntoTheKitAndBack) {
  REQUIRE_TOOL("psfgettable", "kbd");
  REQUIRE_TOOL("gzip", "gzip");
  const fs::path dir = TempDir("console");
  // PSF 1 with 512 glyphs, PSF 2 six pixels wide, PSF 1 of 14 rows.
  for (const char* name : {"Uni2-VGA16", "Uni2-Terminus12x6", "Uni2-TerminusBold16", "Uni2-Fixed14"}) {
    const fs::path packed = fs::path(kConsoleFonts) / (std::string(name) + ".psf.gz");
    ASSERT_TRUE(fs::exists(packed)) << packed << " is missing: install the Debian package console-setup-linux";
    const fs::path original = dir / "original.psf", kit = dir / "kit.gl1", ours = dir / "ours.psf", again = dir / "again.gl1";
    ASSERT_EQ(RunCommand("gzip -dc " + Quote(packed) + " > " + Quote(original)).exitCode, 0);

    // More glyphs than code page 437 has room for: left out, with a notice.
    const Result converted = Convert(Quote(packed) + " " + Quote(kit));
    ASSERT_EQ(converted.exitCode, 0) << name << ": " << converted.output;
    EXPECT_NE(converted.output.find("keinen Platz in der Codepage 437 und bleiben draußen"), std::string::npos)
        << name << ": " << converted.output;

    // Every code whose character the font has (by kbd's table) carries exactly that glyph.
    const std::string psf = ReadFile(original), gl1 = ReadFile(kit);
    const auto glyphs = PsfGlyphs(psf);
    const int height = static_cast<unsigned char>(gl1[0]);
    ASSERT_EQ(size_t(height), glyphs[0].size()) << name;
    std::map<char32_t, int> glyphOf;
    for (const auto& [glyph, points] : KbdTable(original, dir)) {
      for (char32_t cp : points) glyphOf.emplace(cp, glyph);
    }
    int compared = 0;
    for (int code = 0; code < 256; ++code) {
      const auto found = glyphOf.find(convert::KitCodePoint(code));
      if (found == glyphOf.end()) continue;
      EXPECT_EQ(gl1.substr(3 + size_t(code) * height, height), glyphs[found->second]) << name << " code " << code;
      ++compared;
    }
    EXPECT_GE(compared, 220) << name;

    // Back out as a console font, and in again: nothing changes.
    ASSERT_EQ(Convert(Quote(kit) + " " + Quote(ours)).exitCode, 0) << name;
    ASSERT_EQ(Convert(Quote(ours) + " " + Quote(again)).exitCode, 0) << name;
    EXPECT_TRUE(ReadFile(again) == gl1) << name;
  }
}

// The glyphs of a BDF file by ENCODING, placed in its font bounding box, read here on their own.
std::map<long, std::vector<uint8_t>> BdfGlyphs(const std::string& text, int& height) {
  std::istringstream lines(text);
  std::map<long, std::vector<uint8_t>> glyphs;
  int boxW = 0, boxX = 0, boxY = 0, w = 0, h = 0, x = 0, y = 0;
  long encoding = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "FONTBOUNDINGBOX") words >> boxW >> height >> boxX >> boxY;
    if (key == "ENCODING") words >> encoding;
    if (key == "BBX") words >> w >> h >> x >> y;
    if (key != "BITMAP") continue;
    std::vector<uint8_t> rows(height, 0);
    for (int j = 0; j < h && std::getline(lines, line); ++j) {
      const unsigned value = unsigned(std::stoul(line.substr(0, 2), nullptr, 16));
      rows[boxY + height - y - h + j] = uint8_t(value >> (x - boxX)) & uint8_t(0xff << (8 - w - (x - boxX)));
    }
    glyphs[encoding] = rows;
  }
  return glyphs;
}

// The number after `key` at the start of a line of a BDF file, -1 if none.
int BdfNumber(const std::string& text, const std::string& key) {
  const size_t at = text.find("\n" + key + " ");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 2));
}

TEST(DebianFontsTest, X11FontsIntoTheKitAndBack) {
  REQUIRE_TOOL("pcf2bdf", "pcf2bdf");
  REQUIRE_TOOL("bdftopcf", "xfonts-utils");
  const fs::path dir = TempDir("x11");
  for (const char* name : {"5x8", "4x6", "6x10", "7x13B", "7x14"}) {
    const fs::path pcf = fs::path(kX11Fonts) / (std::string(name) + ".pcf.gz");
    ASSERT_TRUE(fs::exists(pcf)) << pcf << " is missing: install the Debian package xfonts-base";
    const fs::path original = dir / "original.bdf", kit = dir / "kit.gl1", ours = dir / "ours.bdf.gz",
                   compiled = dir / "ours.pcf", again = dir / "again.bdf", kitAgain = dir / "again.gl1";
    ASSERT_EQ(RunCommand("pcf2bdf -o " + Quote(original) + " " + Quote(pcf)).exitCode, 0) << name;
    const Result cropped = Convert("--crop " + Quote(original) + " " + Quote(kit));
    ASSERT_EQ(cropped.exitCode, 0) << name << ": " << cropped.output;

    int height = 0;
    const auto glyphs = BdfGlyphs(ReadFile(original), height);
    const std::string gl1 = ReadFile(kit);
    ASSERT_EQ(static_cast<unsigned char>(gl1[0]), height) << name;
    // The PCF file itself, through FreeType, gives the same font.
    const fs::path fromPcf = dir / "pcf.gl1";
    ASSERT_EQ(Convert(Quote(pcf) + " " + Quote(fromPcf)).exitCode, 0) << name;
    EXPECT_TRUE(ReadFile(fromPcf) == gl1) << name;
    int compared = 0;
    // The default character X11 draws at 0 is no NUL: code 0 stays blank, as on a DOS screen.
    EXPECT_EQ(gl1.substr(3, height), std::string(size_t(height), '\0')) << name;
    for (int code = 1; code < 256; ++code) {
      const auto found = glyphs.find(long(convert::KitCodePoint(code)));
      if (found == glyphs.end()) continue;
      EXPECT_EQ(gl1.substr(3 + size_t(code) * height, height), std::string(found->second.begin(), found->second.end()))
          << name << " code " << code;
      ++compared;
    }
    EXPECT_GE(compared, 150) << name;

    ASSERT_EQ(Convert(Quote(kit) + " " + Quote(ours)).exitCode, 0) << name;
    // The baseline stays where the source has it, read from the BDF file or found from the kit's glyphs.
    const std::string source = ReadFile(original);
    const fs::path direct = dir / "direct.bdf", directPcf = dir / "direct-pcf.bdf";
    ASSERT_EQ(Convert(Quote(original) + " " + Quote(direct)).exitCode, 0) << name;
    ASSERT_EQ(Convert(Quote(pcf) + " " + Quote(directPcf)).exitCode, 0) << name;
    for (const std::string& written :
         {ReadFile(direct), ReadFile(directPcf), RunCommand("gzip -dc " + Quote(ours)).output}) {
      for (const char* key : {"FONT_ASCENT", "FONT_DESCENT"}) {
        EXPECT_EQ(BdfNumber(written, key), BdfNumber(source, key)) << name << " " << key;
      }
    }
    ASSERT_EQ(RunCommand("gzip -dc " + Quote(ours) + " | bdftopcf -o " + Quote(compiled)).exitCode, 0) << name;
    ASSERT_EQ(RunCommand("pcf2bdf -o " + Quote(again) + " " + Quote(compiled)).exitCode, 0) << name;
    ASSERT_EQ(Convert(Quote(again) + " " + Quote(kitAgain)).exitCode, 0) << name;
    EXPECT_TRUE(ReadFile(kitAgain) == gl1) << name;
  }
}

}  // namespace

// X11 fonts in other character sets come in by their characters: a glyph
// lands on the code of its character, or stays out when code page 437 has none.
TEST(DebianFontsTest, X11CharacterSetsComeInByTheirCharacters) {
  REQUIRE_TOOL("pcf2bdf", "pcf2bdf");
  const fs::path dir = TempDir("charsets");
  struct Case {
    const char* font;
    long encoding;  // the character's code in the font's own set
    int kitCode;    // where it lands, -1: nowhere
    const char* what;
  };
  const Case cases[] = {
      // clang-format off
      {"6x13-ISO8859-15", 0xE4, 0x84, "ä"}, {"6x13-ISO8859-15", 0xC4, 0x8E, "Ä"}, {"6x13-ISO8859-15", 0xA4, -1, "€"},
      {"6x13-ISO8859-15", 0xF1, 0xA4, "ñ"}, {"6x13-ISO8859-2", 0xE4, 0x84, "ä"},  {"6x13-ISO8859-2", 0xC4, 0x8E, "Ä"},
      {"6x13-ISO8859-2", 0xB1, -1, "ą"},    {"6x13-KOI8-R", 0xD6, -1, "ж"},        {"6x13-KOI8-R", 0x8D, 0xDB, "█"},
      // clang-format on
      {"6x13-KOI8-R", 0x9C, 0xF8, "°"},
      // The VT100 line-drawing characters X11 keeps where the set has control characters.
      {"6x13-ISO8859-15", 0x02, 0xB1, "▒"},
      {"6x13-ISO8859-15", 0x12, 0xC4, "─"},
      {"6x13-KOI8-R", 0x0B, 0xD9, "┘"},
      // ASCII; the font maker's own glyphs at its control characters stand for none.
      {"clR6x13", 0x41, 0x41, "A"},
      {"clR6x13", 0x02, -1, "C002"},
      {"clR6x13", 0x12, -1, "C022"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.font) + " " + c.what;
    const fs::path bdf = dir / (std::string(c.font) + ".bdf"), kit = dir / (std::string(c.font) + ".gl1");
    if (!fs::exists(kit)) {
      const fs::path pcf = fs::path(kX11Fonts) / (std::string(c.font) + ".pcf.gz");
      ASSERT_TRUE(fs::exists(pcf)) << pcf << " is missing: install the Debian package xfonts-base";
      ASSERT_EQ(RunCommand("pcf2bdf -o " + Quote(bdf) + " " + Quote(pcf)).exitCode, 0) << what;
      const Result converted = Convert(Quote(bdf) + " " + Quote(kit));
      ASSERT_EQ(converted.exitCode, 0) << what << ": " << converted.output;
      EXPECT_NE(converted.output.find("keinen Platz in der Codepage 437"), std::string::npos) << what << converted.output;
      const fs::path direct = dir / "direct.gl1";
      ASSERT_EQ(Convert(Quote(pcf) + " " + Quote(direct)).exitCode, 0) << what;
      EXPECT_TRUE(ReadFile(direct) == ReadFile(kit)) << what << ": the PCF file read through FreeType differs";
    }
    int height = 0;
    const auto glyphs = BdfGlyphs(ReadFile(bdf), height);
    const std::string gl1 = ReadFile(kit);
    const std::string glyph(glyphs.at(c.encoding).begin(), glyphs.at(c.encoding).end());
    auto kitGlyph = [&](int code) { return gl1.substr(3 + size_t(code) * height, height); };
    if (c.kitCode >= 0) {
      EXPECT_EQ(kitGlyph(c.kitCode), glyph) << what;
    } else {
      for (int code = 0; code < 256; ++code) EXPECT_NE(kitGlyph(code), glyph) << what << " at " << code;
    }
  }
  // A set that the C library cannot map is refused with one line naming it.
  const fs::path odd = dir / "odd.bdf";
  WriteFile(odd,
            "STARTFONT 2.1\nFONTBOUNDINGBOX 1 1 0 0\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"GLYPHRA\"\n"
            "CHARSET_ENCODING \"NONE\"\nENDPROPERTIES\nCHARS 0\nENDFONT\n");
  const Result refused = Convert(Quote(odd) + " " + Quote(dir / "odd.gl1"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("Der Zeichensatz GLYPHRA-NONE der Schrift"), std::string::npos) << refused.output;
  EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
  // A Unicode font without a single character of code page 437 says so.
  const Result arabic = Convert(Quote(fs::path(kX11Fonts) / "arabic24.pcf.gz") + " " + Quote(dir / "arabic.gl1"));
  EXPECT_EQ(arabic.exitCode, 1);
  EXPECT_NE(arabic.output.find("hat kein Zeichen der Codepage 437."), std::string::npos) << arabic.output;
  // A PCF font without a character set is read by position, as its BDF form is.
  const Result micro = Convert(Quote(fs::path(kX11Fonts) / "micro.pcf.gz") + " " + Quote(dir / "micro.gl1"));
  ASSERT_EQ(micro.exitCode, 0) << micro.output;
  EXPECT_NE(ReadFile(dir / "micro.gl1").substr(3 + 65 * 5, 5), std::string(5, '\0'));
}

// Outline fonts of Debian drawn at a pixel size: a fixed-width one into GL1,
// a proportional one into GL2, each on its baseline.
TEST(DebianFontsTest, OutlineFontsAtAPixelSize) {
  const fs::path dir = TempDir("outline");
  const fs::path mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  const fs::path sans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  REQUIRE_FILE(mono, "fonts-dejavu-core");
  REQUIRE_FILE(sans, "fonts-liberation");
  const Result noSize = Convert(Quote(mono) + " " + Quote(dir / "m.gl1"));
  EXPECT_EQ(noSize.exitCode, 1);
  EXPECT_NE(noSize.output.find("ist eine Umrissschrift; --size N"), std::string::npos) << noSize.output;

  const Result fixed = Convert("--size 12 " + Quote(mono) + " " + Quote(dir / "m.gl1"));
  ASSERT_EQ(fixed.exitCode, 0) << fixed.output;
  const std::string gl1 = ReadFile(dir / "m.gl1");
  const int height = static_cast<unsigned char>(gl1[0]);
  EXPECT_GE(height, 12);
  EXPECT_LE(height, 16);
  EXPECT_EQ(gl1[1], 8);
  auto row = [](const std::string& font, int code, int r) {
    return uint8_t(font[3 + size_t(code) * static_cast<unsigned char>(font[0]) + r]);
  };
  // H, E and 8 end on the same row, the baseline the BDF file names; g goes below it.
  ASSERT_EQ(Convert(Quote(dir / "m.gl1") + " " + Quote(dir / "m.bdf")).exitCode, 0);
  const int ascent = BdfNumber(ReadFile(dir / "m.bdf"), "FONT_ASCENT");
  for (int code : {'H', 'E', '8'}) {
    EXPECT_NE(row(gl1, code, ascent - 1), 0) << char(code);
    for (int r = ascent; r < height; ++r) EXPECT_EQ(row(gl1, code, r), 0) << char(code) << " row " << r;
  }
  EXPECT_NE(row(gl1, 'g', ascent), 0);

  const Result proportional = Convert("--crop --size 12 " + Quote(sans) + " " + Quote(dir / "s.gl2"));
  ASSERT_EQ(proportional.exitCode, 0) << proportional.output;
  const std::string gl2 = ReadFile(dir / "s.gl2");
  auto inkWidth = [&](int code) {
    uint8_t all = 0;
    for (int r = 0; r < static_cast<unsigned char>(gl2[0]); ++r) all |= row(gl2, code, r);
    return std::bit_width(unsigned(all));  // bit 0 is the leftmost pixel in GL2
  };
  EXPECT_LE(inkWidth('i'), 3);
  EXPECT_GE(inkWidth('o'), 5);
  EXPECT_NE(proportional.output.find("Beschnitten: "), std::string::npos) << proportional.output;

  // Terminus boxes its U+0000, which stays out: code 0 is blank on a DOS
  // screen. It lacks ► and ◄ and gives them its ▶ and ◀.
  fs::path terminus;
  const fs::path terminusDir = "/usr/share/fonts/truetype/terminus";
  if (fs::is_directory(terminusDir)) {
    for (const auto& entry : fs::directory_iterator(terminusDir)) {
      if (entry.path().filename().string().rfind("TerminusTTF-", 0) == 0) terminus = entry.path();
    }
  }
  REQUIRE_FILE(terminus, "fonts-terminus");
  const Result boxed = Convert("--size 16 " + Quote(terminus) + " " + Quote(dir / "t.gl1"));
  ASSERT_EQ(boxed.exitCode, 0) << boxed.output;
  EXPECT_EQ(boxed.output.find("keine Glyphe in der Quelle"), std::string::npos) << boxed.output;
  const std::string t = ReadFile(dir / "t.gl1");
  for (int r = 0; r < static_cast<unsigned char>(t[0]); ++r) EXPECT_EQ(row(t, 0, r), 0) << "row " << r;
}

// Unifont's .hex: the kit's 16-row fonts out and back, read by unifont-bin's
// tools, and Unifont itself into the kit.
TEST(PeerToolsTest, UnifontHexBothWays) {
  REQUIRE_TOOL("hex2bdf", "unifont-bin");
  REQUIRE_TOOL("unihex2png", "unifont-bin");
  const fs::path dir = TempDir("hex");
  for (const char* font : {"KRAX16.FNT", "NORM16.FNT", "ROUND14.FNT"}) {
    const fs::path hex = dir / "ours.hex", back = dir / "back.fnt", bdf = dir / "theirs.bdf", viaBdf = dir / "via.fnt";
    const Result written = Convert(Quote(kKitFonts / font) + " " + Quote(hex));
    if (std::string(font) == "ROUND14.FNT") {
      EXPECT_EQ(written.exitCode, 1) << font;
      EXPECT_NE(written.output.find("Unifont-Dateien haben Glyphen von 16 Zeilen; diese Schrift hat 14."), std::string::npos)
          << written.output;
      continue;
    }
    ASSERT_EQ(written.exitCode, 0) << font << ": " << written.output;
    ASSERT_EQ(Convert(Quote(hex) + " " + Quote(back)).exitCode, 0) << font;
    EXPECT_TRUE(ReadFile(back) == ReadFile(kKitFonts / font)) << font;
    const Result compiled = RunCommand("hex2bdf < " + Quote(hex) + " > " + Quote(bdf));
    ASSERT_EQ(compiled.exitCode, 0) << font << ": " << compiled.output;
    ASSERT_EQ(Convert(Quote(bdf) + " " + Quote(viaBdf)).exitCode, 0) << font;
    EXPECT_TRUE(ReadFile(viaBdf) == ReadFile(kKitFonts / font)) << font;
    const Result drawn = RunCommand("unihex2png -i " + Quote(hex) + " -o " + Quote(dir / "page.png"));
    EXPECT_EQ(drawn.exitCode, 0) << font << ": " << drawn.output;
    EXPECT_GT(fs::file_size(dir / "page.png"), 1000u) << font;
  }
  const fs::path unifont = "/usr/share/unifont/unifont.hex";
  REQUIRE_FILE(unifont, "unifont");
  const Result in = Convert(Quote(unifont) + " " + Quote(dir / "unifont.fnt"));
  ASSERT_EQ(in.exitCode, 0) << in.output;
  const std::string fnt = ReadFile(dir / "unifont.fnt");
  ASSERT_EQ(fnt.size(), 256u * 16);
  // Its 0x41 line, read here on its own.
  const std::string text = ReadFile(unifont);
  const size_t at = text.find("\n0041:") + 6;
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(uint8_t(fnt[65 * 16 + r]), std::stoul(text.substr(at + 2 * r, 2), nullptr, 16)) << "row " << r;
  }
  // Its OpenType form gives the same font: the boxes it too draws for the
  // control characters are not taken for the kit's codes.
  const fs::path otf = "/usr/share/fonts/opentype/unifont/unifont.otf";
  REQUIRE_FILE(otf, "fonts-unifont");
  const Result outline = Convert("--size 16 " + Quote(otf) + " " + Quote(dir / "unifont-otf.fnt"));
  ASSERT_EQ(outline.exitCode, 0) << outline.output;
  EXPECT_TRUE(ReadFile(dir / "unifont-otf.fnt") == fnt);
}

// fontforge opens our OpenType bitmap fonts and writes their strike as BDF,
// which comes back as the kit's font, pixel for pixel.
TEST(PeerToolsTest, FontforgeOpensOurOpenTypeBitmapFonts) {
  REQUIRE_TOOL("fontforge", "fontforge");
  const fs::path dir = TempDir("fontforge");
  for (const char* font : {"KRAX16.FNT", "standard.gl1", "old-germ.gl2", "SMALL6.GL1", "THIN10.GL2"}) {
    const fs::path otb = dir / "ours.otb", rows = dir / "rows.fnt", again = dir / "again.fnt";
    ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(otb)).exitCode, 0) << font;
    ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(rows)).exitCode, 0) << font;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".bdf") fs::remove(entry.path());
    }
    const Result opened = RunCommand("fontforge -lang=ff -c 'Open($1); Print(\"name=\" + $fontname); Generate($2, \"bdf\")' " +
                                     Quote(otb) + " " + Quote(dir / "theirs."));
    ASSERT_EQ(opened.exitCode, 0) << font << ": " << opened.output;
    EXPECT_NE(opened.output.find("name=ours"), std::string::npos) << opened.output;
    fs::path bdf;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".bdf") bdf = entry.path();
    }
    ASSERT_FALSE(bdf.empty()) << font << ": fontforge wrote no BDF file";
    ASSERT_EQ(Convert(Quote(bdf) + " " + Quote(again)).exitCode, 0) << font;
    EXPECT_TRUE(ReadFile(again) == ReadFile(rows)) << font;
  }
}

// Ink of a PNG picture as rows of 0 and 1, cut to the ink's bounding box.
std::vector<std::string> InkBox(const std::vector<std::string>& rows) {
  size_t top = rows.size(), bottom = 0, left = std::string::npos, right = 0;
  for (size_t y = 0; y < rows.size(); ++y) {
    const size_t first = rows[y].find('1'), last = rows[y].rfind('1');
    if (first == std::string::npos) continue;
    top = std::min(top, y);
    bottom = y + 1;
    left = std::min(left, first);
    right = std::max(right, last + 1);
  }
  std::vector<std::string> box;
  for (size_t y = top; y < bottom; ++y) box.push_back(rows[y].substr(left, right - left));
  return box;
}

std::vector<std::string> PngInk(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::string> rows;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return rows;
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return rows;
  for (uint32_t y = 0; y < image.height; ++y) {
    std::string row;
    for (uint32_t x = 0; x < image.width; ++x) row += pixels[size_t(y) * image.width + x] < 128 ? '1' : '0';
    rows.push_back(row);
  }
  return InkBox(rows);
}

// Pango, the text layout of GTK applications, draws text in our OpenType
// bitmap fonts through fontconfig: the same pixels as the kit's glyphs side
// by side at their advances, width and spacing (the dash and the quotes on their console equivalents).
TEST(PeerToolsTest, PangoDrawsTextInOurOpenTypeBitmapFonts) {
  REQUIRE_TOOL("pango-view", "pango1.0-tools");
  const fs::path dir = TempDir("pango");
  fs::create_directories(dir / "fonts");
  WriteFile(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (dir / "fonts").string() +
                                    "</dir><cachedir>" + (dir / "cache").string() + "</cachedir></fontconfig>\n");
  const std::string text = "Grüße, ÄÖÜ – „so“ ░▒▓";
  const std::vector<int> codes = {'G', 'r', 0x81, 0xE1, 'e', ',', ' ', 0x8E, 0x99, 0x9A, ' ', '-', ' ', '"', 's', 'o', '"', ' ', 0xB0, 0xB1, 0xB2};
  for (const char* font : {"KRAX16.FNT", "old-germ.gl2", "standard.gl1"}) {
    std::string family = "Glyphra";
    for (char c : fs::path(font).stem().string()) {
      if (std::isalnum(static_cast<unsigned char>(c))) family += c;
    }
    const fs::path otb = dir / "fonts" / (family + ".otb"), picture = dir / "text.png";
    ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(otb)).exitCode, 0) << font;
    const std::string original = ReadFile(kKitFonts / font);
    const bool fnt = original.size() % 256 == 0;
    const int height = fnt ? int(original.size() / 256) : static_cast<unsigned char>(original[0]);
    const Result drawn = RunCommand("LC_ALL=C.UTF-8 FONTCONFIG_FILE=" + Quote(dir / "fonts.conf") + " pango-view --no-display --pixels " +
                                    "--antialias=none --hinting=full --font='" + family + " " +
                                    std::to_string(height) + "px' --text='" + text + "' --output=" + Quote(picture));
    ASSERT_EQ(drawn.exitCode, 0) << font << ": " << drawn.output;
    // The kit's glyphs at the advances the font was written with.
    std::vector<std::string> expected(height);
    const bool variable = fs::path(font).extension() == ".gl2";
    const int width = fnt ? 8 : variable ? 8
                                         : original[1];
    const int spacing = fnt ? 1 : original[2], spaceWidth = fnt ? 8 : original[1];
    for (int code : codes) {
      uint8_t all = 0;
      for (int r = 0; r < height; ++r) {
        uint8_t row = uint8_t(original[(fnt ? 0 : 3) + size_t(code) * height + r]);
        if (variable) row = convert::ReverseBits(row);  // bit 0 is the leftmost pixel in GL2
        all |= row;
        for (int k = 0; k < 8; ++k) expected[r] += (row >> (7 - k)) & 1 ? '1' : '0';
      }
      const int ink = all == 0 ? 0 : 8 - std::countr_zero(all);
      const int advance = !variable ? width + spacing : ink > 0 ? ink + spacing
                                                      : std::max(0, spaceWidth - spacing);
      for (std::string& row : expected) row.resize(row.size() - 8 + size_t(advance), '0');
    }
    EXPECT_EQ(PngInk(picture), InkBox(expected)) << font;
  }
}

// bdf2psf, Debian's maker of console fonts, makes a console font of the
// kit font's own width from our BDF file (the advance is the cell), with
// every glyph it takes as the kit has it.
TEST(PeerToolsTest, Bdf2psfMakesConsoleFontsOfTheKitsWidth) {
  REQUIRE_TOOL("bdf2psf", "bdf2psf");
  REQUIRE_TOOL("psfgettable", "kbd");
  const fs::path dir = TempDir("bdf2psf");
  std::string set;
  for (int code = 1; code < 256; ++code) {
    char line[16];
    std::snprintf(line, sizeof line, "U+%04X\n", unsigned(convert::KitCodePoint(code)));
    set += line;
  }
  WriteFile(dir / "cp437.set", set);
  for (const char* font : {"KRAX16.FNT", "SMALL6.GL1", "standard.gl1"}) {
    const fs::path bdf = dir / "ours.bdf", psf = dir / "theirs.psf", rows = dir / "ours.psf";
    ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(bdf)).exitCode, 0) << font;
    ASSERT_EQ(Convert(Quote(kKitFonts / font) + " " + Quote(rows)).exitCode, 0) << font;
    const Result made = RunCommand("bdf2psf --fb " + Quote(bdf) + " /usr/share/bdf2psf/standard.equivalents " +
                                   Quote(dir / "cp437.set") + " 256 " + Quote(psf));
    ASSERT_EQ(made.exitCode, 0) << font << ": " << made.output;
    const std::string theirs = ReadFile(psf), ours = ReadFile(rows);
    auto width = [](const std::string& file) {
      return static_cast<unsigned char>(file[0]) == 0x72 ? int(static_cast<unsigned char>(file[28])) : 8;
    };
    EXPECT_EQ(width(theirs), width(ours)) << font;
    const auto theirGlyphs = PsfGlyphs(theirs), ourGlyphs = PsfGlyphs(ours);
    int compared = 0;
    for (const auto& [glyph, points] : KbdTable(psf, dir)) {
      for (int code = 1; code < 256 && !points.empty(); ++code) {
        if (convert::KitCodePoint(code) != points[0]) continue;
        EXPECT_EQ(theirGlyphs[glyph], ourGlyphs[code]) << font << " code " << code;
        ++compared;
      }
    }
    EXPECT_GE(compared, 200) << font;
  }
}

// helvR12 into GL2: O, Q and Ö keep every column, each placed by its own
// ink; the glyphs whose ink is wider than 8 columns are named.
TEST(DebianFontsTest, ProportionalX11FontIntoGl2) {
  const fs::path helvetica = "/usr/share/fonts/X11/75dpi/helvR12-ISO8859-1.pcf.gz";
  REQUIRE_FILE(helvetica, "xfonts-75dpi");
  const fs::path dir = TempDir("helvetica");
  const Result refused = Convert(Quote(helvetica) + " " + Quote(dir / "helv.gl2"));
  EXPECT_EQ(refused.exitCode, 1);
  for (const char* kept : {"»O«", "»Q«", "»Ö«"}) EXPECT_EQ(refused.output.find(kept), std::string::npos) << refused.output;
  for (const char* cut : {"»W« (87)", "»@« (64)"}) EXPECT_NE(refused.output.find(cut), std::string::npos) << refused.output;
  const Result cropped = Convert("--crop " + Quote(helvetica) + " " + Quote(dir / "helv.gl2"));
  ASSERT_EQ(cropped.exitCode, 0) << cropped.output;
  // O is 8 columns of ink: all of them in the GL2 glyph (bit 0 the leftmost).
  const std::string gl2 = ReadFile(dir / "helv.gl2");
  const int height = static_cast<unsigned char>(gl2[0]);
  uint8_t all = 0;
  for (int r = 0; r < height; ++r) all |= uint8_t(gl2[3 + size_t('O') * height + r]);
  EXPECT_EQ(std::popcount(unsigned(all)), 8);
}

namespace {

// Fonts of other types than the kit's pass whole: Terminus of 16 x 32 pixels
// through BDF back to the same PSF (kbd reads the same table), every glyph
// of Unifont into BDF, all 512 glyphs of a PSF 1 font into BDF and back.
TEST(DebianFontsTest, WideAndLargeFontsPassWhole) {
  REQUIRE_TOOL("psfgettable", "kbd");
  const fs::path terminus = fs::path(kConsoleFonts) / "Uni2-Terminus32x16.psf.gz";
  REQUIRE_FILE(terminus, "console-setup-linux");
  const fs::path dir = TempDir("whole");
  const fs::path psf = dir / "terminus.psf", bdf = dir / "terminus.bdf", back = dir / "back.psf";
  ASSERT_EQ(RunCommand("gzip -dc " + Quote(terminus) + " > " + Quote(psf)).exitCode, 0);
  ASSERT_EQ(Convert(Quote(psf) + " " + Quote(bdf)).exitCode, 0);
  EXPECT_NE(ReadFile(bdf).find("FONTBOUNDINGBOX 16 32 "), std::string::npos);
  if (HaveTool("bdftopcf")) {
    const Result compiled = RunCommand("bdftopcf -o " + Quote(dir / "terminus.pcf") + " " + Quote(bdf));
    EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_TRUE(compiled.output.empty()) << compiled.output;
  }
  const Result again = Convert(Quote(bdf) + " " + Quote(back));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_TRUE(again.output.empty()) << again.output;
  EXPECT_EQ(KbdTable(back, dir), KbdTable(psf, dir));
  EXPECT_TRUE(ReadFile(back) == ReadFile(psf)) << "not byte for byte";

  // A PNG sheet holds 256 cells of 16 x 32: the first 256 glyphs with --crop.
  const fs::path sheet = dir / "terminus.png", fromSheet = dir / "from-sheet.psf";
  const Result refusedSheet = Convert(Quote(psf) + " " + Quote(sheet));
  EXPECT_EQ(refusedSheet.exitCode, 1);
  EXPECT_NE(refusedSheet.output.find("Ein PNG-Bild hält 256 Glyphen; die Schrift hat 512"), std::string::npos) << refusedSheet.output;
  ASSERT_EQ(Convert("--crop " + Quote(psf) + " " + Quote(sheet)).exitCode, 0);
  ASSERT_EQ(Convert(Quote(sheet) + " " + Quote(fromSheet)).exitCode, 0);
  const std::vector<std::string> all = PsfGlyphs(ReadFile(psf)), first = PsfGlyphs(ReadFile(fromSheet));
  ASSERT_EQ(first.size(), 256u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));

  const fs::path vga = fs::path(kConsoleFonts) / "Uni2-VGA16.psf.gz";  // PSF 1, 512 glyphs
  const fs::path vgaPsf = dir / "vga.psf", vgaBdf = dir / "vga.bdf", vgaBack = dir / "vga-back.psf";
  ASSERT_EQ(RunCommand("gzip -dc " + Quote(vga) + " > " + Quote(vgaPsf)).exitCode, 0);
  ASSERT_EQ(Convert(Quote(vgaPsf) + " " + Quote(vgaBdf)).exitCode, 0);
  ASSERT_EQ(Convert("--psf1 " + Quote(vgaBdf) + " " + Quote(vgaBack)).exitCode, 0);
  EXPECT_EQ(PsfGlyphs(ReadFile(vgaBack)).size(), 512u);
  EXPECT_EQ(KbdTable(vgaBack, dir), KbdTable(vgaPsf, dir));
  // Into an OpenType bitmap font with all 512 glyphs, each character on its
  // glyph's pixels: FreeType counts them, and the font read back as PSF
  // shows every character as the original does.
  const fs::path vgaOtb = dir / "vga.otb", fromOtb = dir / "from-otb.psf";
  ASSERT_EQ(Convert(Quote(vgaPsf) + " " + Quote(vgaOtb)).exitCode, 0);
  EXPECT_NE(Convert("--info " + Quote(vgaOtb)).output.find("Glyphen:    512\n"), std::string::npos);
  ASSERT_EQ(Convert(Quote(vgaOtb) + " " + Quote(fromOtb)).exitCode, 0);
  auto byCharacter = [&](const fs::path& file) {
    std::map<char32_t, std::string> glyphOf;
    const std::vector<std::string> glyphs = PsfGlyphs(ReadFile(file));
    for (const auto& [glyph, points] : KbdTable(file, dir)) {
      for (char32_t cp : points) glyphOf.emplace(cp, glyphs.at(size_t(glyph)));
    }
    return glyphOf;
  };
  EXPECT_EQ(byCharacter(fromOtb), byCharacter(vgaPsf));

  const fs::path unifont = "/usr/share/unifont/unifont.hex";
  REQUIRE_FILE(unifont, "unifont");
  const fs::path unifontBdf = dir / "unifont.bdf";
  ASSERT_EQ(Convert(Quote(unifont) + " " + Quote(unifontBdf)).exitCode, 0);
  std::set<long> written;
  std::istringstream lines(ReadFile(unifontBdf));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("ENCODING ", 0) == 0) written.insert(std::stol(line.substr(9)));
  }
  std::istringstream hex(ReadFile(unifont));
  size_t glyphs = 0, found = 0;
  for (std::string line; std::getline(hex, line); ++glyphs) found += written.count(std::stol(line.substr(0, line.find(':')), nullptr, 16));
  EXPECT_GT(glyphs, 50000u);
  EXPECT_EQ(found, glyphs);
  EXPECT_EQ(written.size(), glyphs);
}

}  // namespace

namespace {

const char* const kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Code page 850 between the kit and Unicode: ð of DejaVu Sans Mono lands on
// 0xD0 (╨ in code page 437), and goes back out as U+00F0.
TEST(DebianFontsTest, CodePage850PutsEthOnD0) {
  REQUIRE_FILE(kDejaVuMono, "fonts-dejavu-core");
  const fs::path dir = TempDir("cp850");
  const fs::path cp850 = dir / "cp850.gl1", cp437 = dir / "cp437.gl1", bdf = dir / "cp850.bdf", back = dir / "back.gl1";
  ASSERT_EQ(Convert("--crop --size 16 --codepage 850 " + Quote(kDejaVuMono) + " " + Quote(cp850)).exitCode, 0);
  ASSERT_EQ(Convert("--crop --size 16 " + Quote(kDejaVuMono) + " " + Quote(cp437)).exitCode, 0);
  const std::string font = ReadFile(cp850);
  const int height = static_cast<unsigned char>(font[0]);
  const std::string eth = font.substr(3 + 0xD0 * size_t(height), size_t(height));
  EXPECT_NE(eth, std::string(size_t(height), '\0'));
  EXPECT_NE(eth, ReadFile(cp437).substr(3 + 0xD0 * size_t(height), size_t(height)));  // ╨ there
  EXPECT_EQ(font.substr(3 + 'A' * size_t(height), size_t(height)), ReadFile(cp437).substr(3 + 'A' * size_t(height), size_t(height)));
  const Result written = Convert("--codepage 850 " + Quote(cp850) + " " + Quote(bdf));
  ASSERT_EQ(written.exitCode, 0) << written.output;
  const std::string text = ReadFile(bdf);
  const size_t at = text.find("\nENCODING 240\n");
  ASSERT_NE(at, std::string::npos);
  const size_t bitmap = text.find("BITMAP\n", at) + 7;
  std::string rows;
  std::istringstream lines(text.substr(bitmap));
  for (std::string line; int(rows.size()) < height && std::getline(lines, line);) rows += char(std::stoi(line, nullptr, 16));
  EXPECT_EQ(rows, eth);
  ASSERT_EQ(Convert("--codepage 850 " + Quote(bdf) + " " + Quote(back)).exitCode, 0);
  EXPECT_TRUE(ReadFile(back) == font);
  // Read in code page 437, ð has no code, and the messages say which code page.
  const Result read437 = Convert(Quote(bdf) + " " + Quote(dir / "x.gl1"));
  EXPECT_NE(read437.output.find("Codepage 437"), std::string::npos) << read437.output;
}

// A WOFF2 font and the second font of a collection (both made here with
// fontTools) come in as their TrueType files do.
TEST(DebianFontsTest, Woff2AndCollectionsReadLikeTheirFonts) {
  REQUIRE_FILE(kDejaVuMono, "fonts-dejavu-core");
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (RunCommand("/usr/bin/python3 -c 'import fontTools, brotli'").exitCode != 0) {
    GTEST_SKIP() << "fontTools or brotli is missing: install the Debian packages python3-fonttools python3-brotli";
  }
  const fs::path dir = TempDir("collections");
  const fs::path woff2 = dir / "mono.woff2", ttc = dir / "two.ttc";
  const Result made = RunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom fontTools.ttLib import TTFont\nfrom fontTools.ttLib.ttCollection import TTCollection\n"
      "f = TTFont(sys.argv[1]); f.flavor = 'woff2'; f.save(sys.argv[3])\n"
      "c = TTCollection(); c.fonts = [TTFont(sys.argv[2]), TTFont(sys.argv[1])]; c.save(sys.argv[4])\" " +
      Quote(kDejaVuMono) + " " + Quote(sans) + " " + Quote(woff2) + " " + Quote(ttc));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  auto kitFont = [&](const std::string& options, const fs::path& source) {
    const fs::path target = dir / "font.gl2";
    const Result result = Convert("--crop --size 12 " + options + " " + Quote(source) + " " + Quote(target));
    EXPECT_EQ(result.exitCode, 0) << source << " " << options << ": " << result.output;
    return ReadFile(target);
  };
  const std::string mono = kitFont("", kDejaVuMono);
  EXPECT_TRUE(kitFont("", woff2) == mono);
  EXPECT_TRUE(kitFont("--face=1", ttc) == mono);
  EXPECT_TRUE(kitFont("--face=0", ttc) == kitFont("", sans));
  EXPECT_FALSE(kitFont("", ttc) == mono);
  const Result beyond = Convert("--size 12 --face=2 " + Quote(ttc) + " " + Quote(dir / "x.gl2"));
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_NE(beyond.output.find("hat 2 Schriften"), std::string::npos) << beyond.output;
  const Result info = Convert("--info " + Quote(ttc));
  EXPECT_NE(info.output.find("1: DejaVu Sans Mono Book"), std::string::npos) << info.output;
}

}  // namespace

namespace {

// A bitmap font of two strikes from elsewhere (a kit-made one, its kit
// values taken out with fontTools) is refused without --size, naming both
// sizes, and read at the size --size names.
TEST(DebianFontsTest, AFontOfSeveralStrikesWantsSize) {
  if (RunCommand("/usr/bin/python3 -c 'import fontTools'").exitCode != 0) {
    GTEST_SKIP() << "fontTools is missing: install the Debian package python3-fonttools";
  }
  const fs::path dir = TempDir("strikes");
  const fs::path kit = dir / "kit.otb", foreign = dir / "foreign.otb", target = dir / "out.fnt";
  ASSERT_EQ(Convert("--strikes 2 " + Quote(kKitFonts / "KRAX16.FNT") + " " + Quote(kit)).exitCode, 0);
  const Result stripped = RunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
      "f['name'].names = [n for n in f['name'].names if n.nameID < 256]\nf.save(sys.argv[2])\" " +
      Quote(kit) + " " + Quote(foreign));
  ASSERT_EQ(stripped.exitCode, 0) << stripped.output;
  const Result refused = Convert(Quote(foreign) + " " + Quote(target));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("hat Bitmaps in mehreren Größen (16, 32 Pixel); --size N sagt, welche."), std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(Convert("--size 16 " + Quote(foreign) + " " + Quote(target)).exitCode, 0);
  EXPECT_TRUE(ReadFile(target) == ReadFile(kKitFonts / "KRAX16.FNT"));
  const Result info = Convert("--info " + Quote(foreign));
  EXPECT_NE(info.output.find("Bitmaps:    16, 32 Pixel"), std::string::npos) << info.output;
}

}  // namespace
