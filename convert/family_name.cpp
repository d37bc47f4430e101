// Family names safe in an XLFD name and as a PostScript name.
#include "convert/family_name.h"

#include <cctype>

namespace convert {

std::string FamilyName(const std::string& name) {
  std::string family;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) family += c;
  }
  return family.empty() ? "Glyphra" : family;
}

}  // namespace convert
