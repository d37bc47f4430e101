#pragma once
// The DOS code page that the kit's 256 codes stand for (437 unless --codepage
// says otherwise): each code's character, the code of a character, and the
// characters a console shows with a code's glyph.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace convert {

// The code pages --codepage takes.
inline constexpr int kCodePages[] = {437, 850, 852, 855, 857, 860, 861, 862, 863, 865, 866, 869};

class CodePage {
 public:
  // One table per code page, made once (through iconv for all but 437).
  // Throws ConvertError for a number not in kCodePages.
  static const CodePage& Get(int number);

  int Number() const { return number_; }
  // "Codepage 850", for messages.
  std::string Name() const { return "Codepage " + std::to_string(number_); }
  // Code 0 is U+0000 (a DOS screen shows it blank; U+0020 belongs to code 32).
  char32_t CodePoint(int code) const { return points_[size_t(code) & 0xff]; }
  // The code of a character, -1 when the code page lacks it.
  int CodeOf(char32_t codePoint) const;
  // Characters a console shows with the code's glyph (▶ for ►), none of
  // them a character of this code page.
  const std::vector<char32_t>& Equivalents(int code) const { return equivalents_[size_t(code) & 0xff]; }
  // The code whose glyph a character is shown with, -1 when none.
  int CodeOfEquivalent(char32_t codePoint) const;

 private:
  explicit CodePage(int number);
  int number_;
  std::array<char32_t, 256> points_{};
  std::array<std::vector<char32_t>, 256> equivalents_;
  std::unordered_map<char32_t, int> codes_, equivalentCodes_;
};

}  // namespace convert
