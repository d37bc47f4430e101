// Options in the usual forms: --name, --name=VALUE or --name VALUE; "--" ends them.
#include "convert/options.h"

#include <charconv>

namespace convert {
namespace {

bool ParseByte(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 255;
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
    const bool takesValue = option == "--spacing" || option == "--space-width";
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
      int number = 0;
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
  for (const std::string* name : {&line.source, &line.target}) {
    if (!FormatOf(*name)) {
      line.error = "Der Typ von »" + *name +
                   "« ist an der Endung nicht zu erkennen (.fnt, .gl1, .gl2, .psf, .psfu, .bdf, .png, "
                   ".psf.gz, .psfu.gz, .bdf.gz).";
      return line;
    }
  }
  line.action = CommandLine::Action::Convert;
  return line;
}

std::string HelpText() {
  return "Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL\n"
         "\n"
         "Wandelt eine Bitmap-Schrift mit 256 Glyphen (Codepage 437) in einen anderen\n"
         "Dateityp um. Der Typ folgt aus der Endung des Namens:\n"
         "  .fnt          FNT: 256 Glyphen, 8 Pixel breit, ohne Kopf\n"
         "  .gl1          GL1: feste Breite; Kopf mit Höhe, Breite und Platz\n"
         "  .gl2          GL2: variable Breite, jede Glyphe so breit wie ihre Pixel\n"
         "  .psf, .psfu   Schrift der Linux-Konsole (PSF 2, mit --psf1 PSF 1), mit einer\n"
         "                Unicode-Tabelle für die Codepage 437\n"
         "  .bdf          X11-Schrift (Kodierung Unicode, mit --cp437 die Codepage 437)\n"
         "  .png          Bild der 256 Glyphen in 16 x 16 Zellen, schwarz auf weiß\n"
         "  .psf.gz, .psfu.gz, .bdf.gz   mit gzip gepackt\n"
         "Schriften mit Unicode-Tabelle oder Unicode-Kodierung werden über die\n"
         "Codepage 437 gelesen.\n"
         "\n"
         "Optionen:\n"
         "  --crop             verlustbehaftete Schritte erlauben: Glyphen breiter als 8\n"
         "                     oder höher als 32 Pixel beschneiden, Glyphen ohne Platz\n"
         "                     unter den 256 Codes weglassen (sonst: Abbruch)\n"
         "  --spacing=N        Platz zwischen den Buchstaben im Ziel (0 bis 255)\n"
         "  --space-width=N    Breite des Leerzeichens im Ziel, für GL2 (0 bis 255)\n"
         "  --psf1             PSF in Version 1 schreiben\n"
         "  --cp437            BDF mit den Codes der Codepage 437 statt Unicode schreiben\n"
         "  -h, --help         diese Hilfe zeigen\n"
         "  --version          die Version zeigen\n"
         "\n"
         "Exit-Status: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.\n";
}

}  // namespace convert
