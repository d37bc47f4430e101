#pragma once
// glyphra-convert --info: what a font file holds, in a few lines a person
// reads at a glance.
#include <string>
#include <vector>

#include "convert/convert.h"

namespace convert {

// Type, faces (family, style), strikes, number of glyphs, cell size, fixed
// or proportional, and how many characters of the code page it covers.
// Throws ConvertError as a conversion does for a file it cannot read.
std::vector<std::string> DescribeFont(const std::filesystem::path& source, const ConvertOptions& options);

}  // namespace convert
