#pragma once
// The name a written font goes by inside the file (BDF's XLFD family,
// OpenType's name table): the letters and digits of the target's file name.
#include <string>

namespace convert {

// Letters and digits of `name`; "Glyphra" when it has none.
std::string FamilyName(const std::string& name);

}  // namespace convert
