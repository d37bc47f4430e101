/*
 * Takes a font name from the command line, has LoadTextFont put the glyphs into the character
 * generator and prints the outcome. On failure, FailureLine turns the status into one message and
 * PrintWrapped fits it to the screen, which is not cleared first. The messages are converted to
 * CP437, where a character is one byte, and PrintWrapped relies on that when it counts bytes as
 * columns.
 */
#include "textmode/textfont.h"

#include <string>

#include "machine/console.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/video.h"
#include "textmode/textmode.h"

namespace {

// One line naming the file and what kept it from being loaded.
std::string FailureLine(const std::string& fileName, const TextFontResult& result) {
  using machine::Cp437;
  switch (result.status) {
    case TextFontStatus::NotFound:
      return Cp437("Fehler: Schriftdatei ") + fileName +
             Cp437(" nicht gefunden, der Zeichensatz bleibt unverändert.");
    case TextFontStatus::NotAFile:
      return Cp437("Fehler: ") + fileName +
             Cp437(result.directory ? " ist ein Verzeichnis, keine Schriftdatei; der Zeichensatz bleibt unverändert."
                                    : " ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket); der "
                                      "Zeichensatz bleibt unverändert.");
    case TextFontStatus::Ambiguous:
      return Cp437("Fehler: ") + fileName +
             Cp437(
                 " meint mehrere Dateien, deren Namen sich nur in der Schreibweise unterscheiden; der Zeichensatz "
                 "bleibt unverändert.");
    case TextFontStatus::Unreadable:
      return Cp437("Fehler: Schriftdatei ") + fileName +
             Cp437(" kann nicht gelesen werden, der Zeichensatz bleibt unverändert.");
    // NotWholeSet gets its message after the switch. Loaded is listed only to name every status,
    // as RunTextfont does not come here with it.
    case TextFontStatus::NotWholeSet:
    case TextFontStatus::Loaded:
      break;
  }
  return Cp437("Fehler: ") + fileName + Cp437(" ist kein ganzer Zeichensatz (") +
         std::to_string(result.dataLength) +
         Cp437(" Bytes statt 256 x Höhe 1..32), der Zeichensatz bleibt unverändert.");
}

// Prints `text` in rows of at most the screen's width, broken at blanks; a
// word longer than a row is broken where the row ends.
void PrintWrapped(const std::string& text) {
  const size_t width = size_t(machine::GetVga().textCols);
  size_t start = 0;
  while (text.size() - start > width) {
    // The search starts one past the row, so a word ending exactly in the last column still fits.
    // A blank found at or before start would give an empty row or none, so the next line cuts at
    // the full width instead.
    size_t cut = text.rfind(' ', start + width);
    size_t next = cut + 1;
    if (cut == std::string::npos || cut <= start) cut = next = start + width;
    machine::PrintLine(std::string_view(text).substr(start, cut - start));
    start = next;
  }
  machine::PrintLine(std::string_view(text).substr(start));
}

}  // namespace

int RunTextfont() {
  std::string fileName = machine::CommandLine();
  if (fileName.empty()) fileName = "..\\FONTS\\KRAX16.FNT";

  // fileName is not const, so the overload that completes it in place is chosen: "FEHLT" becomes
  // "FEHLT.FNT", and the message quotes that name.
  const TextFontResult result = LoadTextFont(fileName);
  if (result.status != TextFontStatus::Loaded) {
    PrintWrapped(FailureLine(fileName, result));
    return 1;
  }

  // No mode set on the way out: the loaded glyphs stay active.
  machine::Cls();
  machine::PrintLine(machine::Cp437("Die neue Schriftart wurde aktiviert..."));
  machine::PrintLine(machine::Cp437("Ein kleiner Service von Ixo/TR..."));
  machine::PrintLine();
  machine::PrintLine(
      machine::Cp437("Leider geht das innerhalb von Quellkit nur mit normalen 16x8 Schriften."));
  machine::PrintLine(
      machine::Cp437("Compilieren Sie das Programm, um auch kleinere Schriften zu benutzen!"));
  return 0;
}
