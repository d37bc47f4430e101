// Options in the usual forms: --name, --name=VALUE or --name VALUE; "--" ends them.
#include "convert/options.h"

#include <algorithm>
#include <charconv>

#include "convert/file_io.h"

namespace convert {
namespace {

bool ParseByte(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 255;
}

// "2,3": the multiples besides the native size, which is always there.
bool ParseStrikes(const std::string& text, std::vector<int>& strikes) {
  strikes = {1};
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    int scale = 0;
    if (!ParseByte(text.substr(at, end - at), scale) || scale == 0) return false;
    strikes.push_back(scale);
    at = end + 1;
  }
  std::sort(strikes.begin(), strikes.end());
  strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string option = arg.substr(0, equals);
    if (option == "-h" || option == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (option == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    const bool takesValue = option == "--spacing" || option == "--space-width" || option == "--size" ||
                            option == "--from" || option == "--to" || option == "--strikes";
    if (!takesValue && equals != std::string::npos) {
      line.error = "Die Option " + option + " nimmt keinen Wert.";
      return line;
    }
    if (option == "--crop") {
      line.options.crop = true;
    } else if (option == "--psf1") {
      line.options.psf1 = true;
    } else if (option == "--cp437") {
      line.options.bdfEncoding = BdfEncoding::Cp437;
    } else if (takesValue) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        line.error = "Die Option " + option + " braucht eine Zahl.";
        return line;
      }
      if (option == "--strikes") {
        if (!ParseStrikes(value, line.options.strikes)) {
          line.error = "Die Option --strikes braucht Vielfache wie 2,3 (1 bis 255), nicht »" + value + "«.";
          return line;
        }
        continue;
      }
      if (option == "--from" || option == "--to") {
        const std::optional<Format> format = FormatOf("x." + value);
        if (!format) {
          line.error = "Die Option " + option + " braucht einen Typ wie fnt, gl1, psf oder bdf, nicht »" + value + "«.";
          return line;
        }
        (option == "--from" ? line.options.from : line.options.to) = format;
        if (option == "--to") line.options.gzipOutput = IsGzipName("x." + value);
        continue;
      }
      int number = 0;
      if (option == "--size" && (!ParseByte(value, number) || number == 0)) {
        line.error = "Die Option --size braucht eine Pixelgröße von 1 bis 255, nicht »" + value + "«.";
        return line;
      }
      if (option == "--size") {
        line.options.pixelSize = number;
        continue;
      }
      if (!ParseByte(value, number)) {
        line.error = "Die Option " + option + " braucht eine Zahl von 0 bis 255, nicht »" + value + "«.";
        return line;
      }
      (option == "--spacing" ? line.options.spacing : line.options.spaceWidth) = number;
    } else {
      line.error = "Unbekannte Option " + option + ".";
      return line;
    }
  }
  if (names.size() != 2) {
    line.error = names.size() < 2 ? "Quelle und Ziel fehlen." : "Zu viele Dateinamen: nur Quelle und Ziel.";
    if (names.size() == 1) line.error = "Das Ziel fehlt.";
    return line;
  }
  line.source = names[0];
  line.target = names[1];
  if (!line.options.from && line.source != "-") line.options.from = FormatOf(line.source);
  if (!line.options.to) line.options.to = FormatOf(line.target);
  if (!line.options.to || (!line.options.from && line.source != "-")) {
    const std::string& name = line.options.to ? line.source : line.target;
    line.error = name == "-" ? "Für - als Ziel sagt --to den Typ (etwa --to psf)."
                             : "Der Typ von »" + name +
                                   "« ist an der Endung nicht zu erkennen (.fnt, .gl1, .gl2, .psf, .psfu, .bdf, .png, "
                                   ".pcf, .hex, .otb, .ttf, .otf, .woff, .woff2, .psf.gz, .psfu.gz, .bdf.gz, .pcf.gz).";
    return line;
  }
  const Format to = *line.options.to;
  if (!CanWrite(to)) {
    line.error = "In diesen Typ schreibt glyphra-convert nicht: »" + line.target + "«.";
    return line;
  }
  // Options that would be ignored are refused.
  if (line.options.psf1 && to != Format::Psf) {
    line.error = "--psf1 gilt nur für ein PSF-Ziel.";
    return line;
  }
  if (line.options.bdfEncoding == BdfEncoding::Cp437 && to != Format::Bdf) {
    line.error = "--cp437 gilt nur für ein BDF-Ziel.";
    return line;
  }
  if ((line.options.spacing || line.options.spaceWidth) && (to == Format::Fnt || to == Format::Psf || to == Format::Hex)) {
    line.error = "FNT-, PSF- und Unifont-Dateien halten weder --spacing noch --space-width.";
    return line;
  }
  if (line.options.pixelSize && line.options.from && !TakesSize(*line.options.from)) {
    line.error = "--size gilt nur für eine Umrissschrift (.ttf, .otf, .woff, .woff2) oder eine OpenType-Bitmapschrift (.otb) als Quelle.";
    return line;
  }
  if (line.options.strikes.size() > 1 && !TakesStrikes(to)) {
    line.error = "--strikes gilt nur für ein OpenType-Ziel (.ttf, .otf, .woff, .woff2, .otb).";
    return line;
  }
  line.action = CommandLine::Action::Convert;
  return line;
}

std::string HelpText() {
  return "Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL\n"
         "\n"
         "Wandelt eine Schrift in einen anderen Dateityp um; die Schriften des Kits\n"
         "haben 256 Glyphen (Codepage 437). Der Typ folgt aus der Endung des Namens:\n"
         "  .fnt          FNT: 256 Glyphen, 8 Pixel breit, ohne Kopf\n"
         "  .gl1          GL1: feste Breite; Kopf mit Höhe, Breite und Platz\n"
         "  .gl2          GL2: variable Breite, jede Glyphe so breit wie ihre Pixel\n"
         "  .psf, .psfu   Schrift der Linux-Konsole (PSF 2, mit --psf1 PSF 1), mit einer\n"
         "                Unicode-Tabelle für die Codepage 437\n"
         "  .bdf          X11-Schrift (Kodierung Unicode, mit --cp437 die Codepage 437)\n"
         "  .pcf          übersetzte X11-Schrift (nur als Quelle)\n"
         "  .png          Bild der 256 Glyphen in 16 x 16 Zellen, schwarz auf weiß\n"
         "  .hex          Unifont-Datei: eine Zeile je Glyphe, 16 Zeilen hoch\n"
         "  .otb          OpenType-Bitmapschrift, für GTK- und Pango-Programme\n"
         "  .ttf, .otf    TrueType-Umrissschrift: als Ziel aus den Pixeln nachgezogen,\n"
         "                mit den Bitmaps darin; als Quelle in --size Pixeln gezeichnet\n"
         "                (eine vom Kit geschriebene in ihren eigenen Bitmaps)\n"
         "  .woff, .woff2\n"
         "                dieselbe Schrift für Webseiten (WOFF 1, WOFF2)\n"
         "  .psf.gz, .psfu.gz, .bdf.gz, .pcf.gz   mit gzip gepackt\n"
         "Schriften mit Unicode-Tabelle oder einem Zeichensatz von X11 werden über\n"
         "die Codepage 437 gelesen. - als QUELLE liest die Standardeingabe, als ZIEL\n"
         "schreibt es in die Standardausgabe (den Typ sagt dann --to).\n"
         "\n"
         "Optionen:\n"
         "  --crop             Pixel abschneiden erlauben: Glyphen breiter als 8 oder\n"
         "                     höher als 32 (für das Kit 31) Pixel beschneiden (sonst:\n"
         "                     Abbruch)\n"
         "  --size=N           Pixelgröße einer Umrissschrift (1 bis 255)\n"
         "  --strikes=LISTE    weitere Bitmaps im OpenType-Ziel, als Vielfache der\n"
         "                     eigenen Größe (etwa 2,3: jedes Pixel 2 x 2 und 3 x 3)\n"
         "  --spacing=N        Platz zwischen den Buchstaben im Ziel (0 bis 255)\n"
         "  --space-width=N    Breite des Leerzeichens im Ziel, für GL2 (0 bis 255)\n"
         "  --psf1             PSF in Version 1 schreiben\n"
         "  --cp437            BDF mit den Codes der Codepage 437 statt Unicode schreiben\n"
         "  --from=TYP, --to=TYP   der Typ der Quelle, des Ziels (etwa gl1, psf.gz)\n"
         "  -h, --help         diese Hilfe zeigen\n"
         "  --version          die Version zeigen\n"
         "\n"
         "Exit-Status: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.\n";
}

}  // namespace convert
