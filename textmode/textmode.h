#pragma once
// Loading an FNT, GL1 or GL2 font into the text-mode character generator.
#include <string>

enum class TextFontStatus {
  Loaded,       // the character generator holds the new glyphs
  NotFound,     // no such file: nothing was opened or changed
  NotAFile,     // the name is a directory, a device or a FIFO
  Ambiguous,    // the name means several host files (differing in letter case)
  Unreadable,   // the file was found but could not be read
  NotWholeSet,  // the glyph data is not 256 glyphs of 1..32 rows
};

struct TextFontResult {
  TextFontStatus status = TextFontStatus::NotFound;
  bool directory = false;  // NotAFile: a directory (else a device, FIFO or socket)
  long dataLength = 0;     // bytes of glyph data after the header rule
};

// Completes a name without any "." to ".FNT" (in the caller's variable).
// A file whose length is a multiple of 256 is read from its first byte,
// any other from byte 3 (the GL1 header is skipped, never interpreted).
// A name ending in "2" (a GL2 font) has its rows reversed into the
// generator's bit order, so its glyphs show as they are drawn.
// Only a whole character set (256 x height bytes, height 1..32) reaches the
// BIOS; in every other case the character set and the screen stay as they
// were. Prints nothing: the callers say what the user sees.
TextFontResult LoadTextFont(std::string& fileName);
TextFontResult LoadTextFont(const std::string& fileName);
