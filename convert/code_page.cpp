// Code page tables: 437 from the kit's own table, the others through iconv.
// Codes 1 to 31 and 127 are the PC's symbols (☺ ♥ ♪ ⌂ ...) in every DOS code
// page, as the character generator draws them; iconv gives control
// characters there.
#include "convert/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <memory>

#include "base/cp437.h"
#include "convert/console_equivalents.h"
#include "convert/font_model.h"

namespace convert {
namespace {

char32_t ThroughIconv(iconv_t cd, int byte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in = char(byte);
  unsigned char out[8];
  char* inPtr = &in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != 4) return 0;
  return char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}

}  // namespace

CodePage::CodePage(int number) : number_(number) {
  for (int code = 0; code < 256; ++code) points_[code] = code == 0 ? U'\0' : machine::Cp437ToUnicode(uint8_t(code));
  if (number != 437) {
    const std::string name = "CP" + std::to_string(number);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == iconv_t(-1)) throw ConvertError("Die Codepage " + std::to_string(number) + " kennt iconv nicht.");
    for (int code = 0x20; code < 256; ++code) {
      if (code == 0x7F) continue;
      const char32_t cp = ThroughIconv(cd, code);
      points_[code] = cp != 0 ? cp : char32_t(0xFFFD);
    }
    iconv_close(cd);
  }
  for (int code = 255; code >= 0; --code) codes_[points_[code]] = code;
  // The console equivalents are those of the code's character in code page
  // 437, without the characters this code page holds itself (ø of 850).
  for (int code = 0; code < 256; ++code) {
    const int cp437 = code == 0 ? 0 : machine::UnicodeToCp437(points_[code]);
    if (cp437 < 0) continue;
    for (char32_t cp : ConsoleEquivalents(cp437)) {
      if (codes_.count(cp) == 0 && equivalentCodes_.emplace(cp, code).second) equivalents_[code].push_back(cp);
    }
  }
}

const CodePage& CodePage::Get(int number) {
  static std::map<int, std::unique_ptr<CodePage>> made;
  if (std::find(std::begin(kCodePages), std::end(kCodePages), number) == std::end(kCodePages)) {
    throw ConvertError("Die Codepage " + std::to_string(number) + " kennt glyphra-convert nicht.");
  }
  auto& page = made[number];
  if (!page) page.reset(new CodePage(number));
  return *page;
}

int CodePage::CodeOf(char32_t codePoint) const {
  // The control characters are the codes of their number, as in ASCII.
  if (number_ == 437) return machine::UnicodeToCp437(codePoint);
  if (codePoint < 0x20 || codePoint == 0x7F) return int(codePoint);
  auto found = codes_.find(codePoint);
  return found == codes_.end() ? -1 : found->second;
}

int CodePage::CodeOfEquivalent(char32_t codePoint) const {
  auto found = equivalentCodes_.find(codePoint);
  return found == equivalentCodes_.end() ? -1 : found->second;
}

}  // namespace convert
