#pragma once
// Web fonts: an OpenType font file wrapped as WOFF (version 1, each table
// compressed with zlib) or WOFF2 (Google's WOFF2 library: the glyph tables
// transformed, everything compressed with Brotli). The font inside is the
// same; FreeType and the browsers unwrap both.
#include <string>

namespace convert {

// `sfnt` is a font file as the kit's writers make it (tables in tag order).
std::string WrapWoff(const std::string& sfnt);
std::string WrapWoff2(const std::string& sfnt);

}  // namespace convert
