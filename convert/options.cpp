// Options in the usual forms: --name, --name=VALUE or --name VALUE; "--" ends them.
#include "convert/options.h"

#include <algorithm>
#include <charconv>

#include "convert/code_page.h"
#include "convert/file_io.h"
#include "base/outside_text.h"

namespace convert {
namespace {

// Turns the arguments into a CommandLine in three steps: ReadArguments collects options and names,
// FindTypes settles the types, CheckCombination refuses options that do not suit them. Each step
// relies on the one before, and the first failure ends the parsing with its reason in line.error.
// The action becomes Info or Convert only after all three have passed. Numbers must fill their
// whole text, so "12x", "+5" and " 5" are refused, as is a value outside the limits; `value` may
// then have been changed all the same, so callers use it only on success.
bool ParseNumber(const std::string& text, int& value, int low, int high) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Zero passes here; where it makes no sense, as for --size and the strikes, the caller refuses it.
bool ParseByte(const std::string& text, int& value) { return ParseNumber(text, value, 0, 255); }

// "2,3": the multiples besides the native size, which is always there.
bool ParseStrikes(const std::string& text, std::vector<int>& strikes) {
  // The native size goes in first, so the list is never empty, whatever the text says.
  strikes = {1};
  // `<=` gives an empty text or a trailing comma one more, empty piece, which is no number: "2,"
  // fails at at = 2. After the last piece `at` is size + 1 and the loop ends.
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    int scale = 0;
    if (!ParseByte(text.substr(at, end - at), scale) || scale == 0) return false;
    strikes.push_back(scale);
    at = end + 1;
  }
  // unique removes only equal neighbours, hence the sorting first: "3,2,3,1" becomes 1, 2, 3. A
  // plain "1" leaves just the native size, which CheckCombination treats as no strikes asked for.
  std::sort(strikes.begin(), strikes.end());
  strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
  return true;
}

// Decides which options may take the next argument as their value. An option added here also needs
// its branch in TakeValue, whose last branch would otherwise read it as a byte and store it as the
// space width.
const char* const kValueOptions[] = {"--spacing", "--space-width", "--size", "--from", "--to", "--codepage", "--face", "--strikes"};

bool TakesValue(const std::string& option) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), option) != std::end(kValueOptions);
}

// Built from the same kCodePages that TakeValue checks against, so the message names just what is
// accepted.
std::string CodePageList() {
  std::string list;
  for (int number : kCodePages) list += (list.empty() ? "" : ", ") + std::to_string(number);
  return list;
}

// A type named on the command line: an extension, or a type without one of its own.
std::optional<Format> NamedFormat(const std::string& value) {
  // These two are asked for by name, not by extension. Any other value is made the ending of a
  // made-up file name, so that "psf.gz" is judged as "x.psf.gz" by the same rules as a real name.
  if (value == "bmfont") return Format::BmFont;
  if (value == "gfx") return Format::Gfx;
  return FormatOf("x." + value);
}

// Applies an option's value; the reason when it is not understood.
std::string TakeValue(const std::string& option, const std::string& value, ConvertOptions& options) {
  if (option == "--from" || option == "--to") {
    // An unknown type returns before any option has changed.
    const std::optional<Format> format = NamedFormat(value);
    if (!format) return "Die Option " + option + " braucht einen Typ wie fnt, gl1, psf, bdf oder bmfont, nicht " + outside::Quoted(value) + ".";
    (option == "--from" ? options.from : options.to) = format;
    // Set anew by each --to, so after a repeated option the packing belongs to the last type
    // named.
    if (option == "--to") options.gzipOutput = IsGzipName("x." + value);
    return "";
  }
  if (option == "--strikes") {
    // Writes straight into the options, even when it fails halfway; the caller then stops with the
    // error.
    if (!ParseStrikes(value, options.strikes)) return "Die Option --strikes braucht Vielfache wie 2,3 (1 bis 255), nicht " + outside::Quoted(value) + ".";
    return "";
  }
  int number = 0;
  if (option == "--size") {
    if (!ParseByte(value, number) || number == 0) return "Die Option --size braucht eine Pixelgröße von 1 bis 255, nicht " + outside::Quoted(value) + ".";
    options.pixelSize = number;
  } else if (option == "--codepage") {
    // The range only keeps the number sensible; the list decides. 438 is within the range and
    // still refused.
    if (!ParseNumber(value, number, 0, 99999) ||
        std::find(std::begin(kCodePages), std::end(kCodePages), number) == std::end(kCodePages)) {
      return "Die Option --codepage braucht eine dieser Codepages: " + CodePageList() + "; nicht " + outside::Quoted(value) + ".";
    }
    options.codePage = number;
  } else if (option == "--face") {
    if (!ParseNumber(value, number, 0, 65535)) return "Die Option --face braucht die Nummer einer Schrift ab 0, nicht " + outside::Quoted(value) + ".";
    options.face = number;
  } else {
    // Only --spacing and --space-width are left here, and for both 0 is a valid value that differs
    // from not giving the option.
    if (!ParseByte(value, number)) return "Die Option " + option + " braucht eine Zahl von 0 bis 255, nicht " + outside::Quoted(value) + ".";
    (option == "--spacing" ? options.spacing : options.spaceWidth) = number;
  }
  // Empty means accepted; ReadArguments takes any other text as the error.
  return "";
}

// The options and the names; false with line.error set, or with the action
// Help or Version, when there is nothing to convert.
bool ReadArguments(const std::vector<std::string>& args, CommandLine& line, std::vector<std::string>& names) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than two characters and so counts as a name, the one for standard
    // input or output. An empty argument is a name too. After "--" even "--crop" is one.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = arg.find('=');
    // Without "=", `equals` is npos and substr takes the whole argument; "--size=12" is cut to
    // "--size".
    const std::string option = arg.substr(0, equals);
    // Ends the reading at once: later arguments are not looked at, while an error in an earlier
    // one has already returned.
    if (option == "-h" || option == "--help" || option == "--version") {
      line.action = option == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return false;
    }
    if (!TakesValue(option) && equals != std::string::npos) {
      line.error = "Die Option " + option + " nimmt keinen Wert.";
      return false;
    }
    if (option == "--crop") {
      line.options.crop = true;
    } else if (option == "--psf1") {
      line.options.psf1 = true;
    } else if (option == "--cp437") {
      line.options.bdfEncoding = BdfEncoding::Cp437;
    } else if (option == "--info") {
      line.info = true;
    } else if (TakesValue(option)) {
      std::string value;
      if (equals != std::string::npos) {
        // "--size=" gives an empty value, which TakeValue refuses as no number; the next argument
        // is not taken in its place.
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // Moves the loop on, so the value is not read again as a name or an option. It is taken
        // even when it begins with "-": in "--size --crop" the value is "--crop", and the size is
        // refused.
        value = args[++i];
      } else {
        line.error = "Die Option " + option +
                     (option == "--from" || option == "--to" ? " braucht einen Typ." : option == "--strikes" ? " braucht Vielfache wie 2,3." : " braucht eine Zahl.");
        return false;
      }
      // Empty again after each accepted value, so a successful reading leaves no error behind.
      line.error = TakeValue(option, value, line.options);
      if (!line.error.empty()) return false;
    } else {
      line.error = "Unbekannte Option " + outside::Shown(option) + ".";
      return false;
    }
  }
  return true;
}

// The types of source and target, by --from, --to or the names.
bool FindTypes(CommandLine& line) {
  // --from wins over the ending. Standard input has no ending, so without --from its type stays
  // unset, and the checks below allow for that.
  if (!line.options.from && line.source != "-") line.options.from = FormatOf(line.source);
  if (line.options.from && !CanRead(*line.options.from)) {
    line.error = "Diesen Typ liest glyphra-convert nicht, es schreibt ihn nur: " + outside::Quoted(line.source) + ".";
    return false;
  }
  // Handled before the target, as --info has none. It needs a file whose type is known, by its
  // ending or by --from.
  if (line.info) {
    if (line.source == "-" || !line.options.from) {
      line.error = line.source == "-" ? "--info liest eine Datei, nicht die Standardeingabe." : "Der Typ von " + outside::Quoted(line.source) + " ist an der Endung nicht zu erkennen.";
      return false;
    }
    return true;
  }
  // --to wins over the ending here as well.
  if (!line.options.to) line.options.to = FormatOf(line.target);
  if (!line.options.to || (!line.options.from && line.source != "-")) {
    // Names the side whose type is missing, the target first if both are. "-" can only be the
    // target here: when the target's type is known, the condition above lets no "-" through as
    // source.
    const std::string& name = line.options.to ? line.source : line.target;
    line.error = name == "-" ? "Für - als Ziel sagt --to den Typ (etwa --to psf)."
                             : "Der Typ von " + outside::Quoted(name) +
                                   " ist an der Endung nicht zu erkennen (.fnt, .gl1, .gl2, .psf, .psfu, .bdf, .png, "
                                   ".pcf, .hex, .otb, .h, .ttf, .otf, .ttc, .otc, .woff, .woff2, .dfont, .pfa, .pfb, "
                                   ".psf.gz, .psfu.gz, .bdf.gz, .pcf.gz; BMFont mit --to bmfont).";
    return false;
  }
  if (!CanWrite(*line.options.to)) {
    line.error = "In diesen Typ schreibt glyphra-convert nicht: " + outside::Quoted(line.target) + ".";
    return false;
  }
  return true;
}

// Options that would be ignored are refused: the reason, or "".
std::string CheckCombination(const CommandLine& line) {
  const ConvertOptions& options = line.options;
  if (line.info) {
    // --to counts as well, since nothing is written. A list of one strike is just the native size
    // and passes.
    if (options.psf1 || options.bdfEncoding == BdfEncoding::Cp437 || options.crop || options.spacing || options.spaceWidth || options.to ||
        options.strikes.size() > 1) {
      return "Zu --info passen nur --size, --face, --codepage und --from.";
    }
    return "";
  }
  // Set whenever this is reached: without --info, FindTypes succeeds only with a target type. That
  // is why ParseCommandLine must call it first.
  const Format to = *options.to;
  if (options.psf1 && to != Format::Psf) return "--psf1 gilt nur für ein PSF-Ziel.";
  if (options.bdfEncoding == BdfEncoding::Cp437 && to != Format::Bdf) return "--cp437 gilt nur für ein BDF-Ziel.";
  if ((options.spacing || options.spaceWidth) && (to == Format::Fnt || to == Format::Psf || to == Format::Hex)) {
    return "FNT-, PSF- und Unifont-Dateien halten weder --spacing noch --space-width.";
  }
  // Tested only when the source type is known. For standard input without --from, --size passes
  // here, and so does --face below.
  if (options.pixelSize && options.from && !TakesSize(*options.from)) {
    return "--size gilt nur für eine Umrissschrift (.ttf, .otf, .ttc, .woff, ...) oder eine OpenType-Bitmapschrift (.otb) als Quelle.";
  }
  if (options.strikes.size() > 1 && !TakesStrikes(to)) return "--strikes gilt nur für ein OpenType-Ziel (.ttf, .otf, .woff, .woff2, .otb).";
  // --face=0 is the same as not giving the option, so it passes with any source.
  if (options.face != 0 && options.from && *options.from != Format::OtherOutline && *options.from != Format::Outline) {
    return "--face gilt nur für eine Sammlung von Schriften (.ttc, .otc, .dfont) als Quelle.";
  }
  return "";
}

}  // namespace

// Does not throw for a wrong call but returns the reason in line.error. Callers must look at the
// action before they use source, target or types, which may be only partly filled in.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<std::string> names;
  // Also the way out for --help and --version, which need no names and leave no error.
  if (!ReadArguments(args, line, names)) return line;
  const size_t wanted = line.info ? 1 : 2;
  if (names.size() != wanted) {
    if (line.info) {
      line.error = names.empty() ? "Zu --info fehlt die Schrift." : "--info nimmt nur eine Schrift.";
    } else {
      line.error = names.size() < 2 ? "Quelle und Ziel fehlen." : "Zu viele Dateinamen: nur Quelle und Ziel.";
      // Replaces the message above, which names both files as missing, when only the source was
      // given.
      if (names.size() == 1) line.error = "Das Ziel fehlt.";
    }
    return line;
  }
  line.source = names[0];
  // names[1] exists only without --info; the count was checked above.
  if (!line.info) line.target = names[1];
  if (!FindTypes(line)) return line;
  line.error = CheckCombination(line);
  if (!line.error.empty()) return line;
  // Set last, so an early return never leaves an action that would start a conversion.
  line.action = line.info ? CommandLine::Action::Info : CommandLine::Action::Convert;
  return line;
}

std::string HelpText() {
  // The type table is put in between the two literals and ends with a line break of its own. The
  // code pages under --codepage are written out by hand here, unlike those in the error message,
  // so a change to kCodePages needs one here too.
  return "Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL\n"
         "       glyphra-convert --info [OPTIONEN] SCHRIFT\n"
         "\n"
         "Wandelt eine Schrift in einen anderen Dateityp um. Zwischen zwei Typen, die\n"
         "nicht die des Kits sind, bleibt die Schrift ganz: jede Glyphe mit ihren\n"
         "Zeichen, Zellen bis 64 x 64 Pixel. In ein Ziel des Kits kommen die 256\n"
         "Zeichen der Codepage (437, oder --codepage), höchstens 8 Pixel breit.\n"
         "Der Typ folgt aus der Endung des Namens:\n"
         "\n"
         + TypeTable() +
         "\n"
         "Optionen:\n"
         "  --crop             Pixel abschneiden erlauben: Glyphen breiter als 8 oder\n"
         "                     höher als 32 (für das Kit 31) Pixel beschneiden (sonst:\n"
         "                     Abbruch); in PSF 1 nur die ersten 512 Glyphen, in ein\n"
         "                     PNG-Bild die ersten 256\n"
         "  --codepage=N       die Codepage der Codes des Kits: 437 (Vorgabe), 850, 852,\n"
         "                     855, 857, 860, 861, 862, 863, 865, 866, 869\n"
         "  --size=N           Pixelgröße einer Umrissschrift, Größe der Bitmaps (1 bis 255)\n"
         "  --strikes=LISTE    weitere Bitmaps im OpenType-Ziel, als Vielfache der\n"
         "                     eigenen Größe (etwa 2,3: jedes Pixel 2 x 2 und 3 x 3)\n"
         "  --face=N           die Schrift N (ab 0) einer Sammlung (.ttc, .otc, .dfont)\n"
         "  --spacing=N        Platz zwischen den Buchstaben im Ziel (0 bis 255)\n"
         "  --space-width=N    Breite des Leerzeichens im Ziel, für GL2 (0 bis 255)\n"
         "  --psf1             PSF in Version 1 schreiben\n"
         "  --cp437            BDF mit den Codes der Codepage statt Unicode schreiben\n"
         "  --from=TYP, --to=TYP   der Typ der Quelle, des Ziels (etwa gl1, psf.gz,\n"
         "                     bmfont, gfx)\n"
         "  --info             zeigt, was in einer Schrift steckt\n"
         "  -h, --help         diese Hilfe zeigen\n"
         "  --version          die Version zeigen\n"
         "\n"
         "- als QUELLE liest die Standardeingabe, als ZIEL schreibt es in die\n"
         "Standardausgabe (den Typ sagt dann --to).\n"
         "\n"
         "Exit-Status: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.\n";
}

std::string TypeTable() {
  // The columns are lined up with spaces in the literals, so a longer entry means moving the other
  // rows as well. The last row needs its line break, because HelpText follows it with a blank
  // line.
  return "  Typ            Glyphen        Größe             Breiten      Zeichen\n"
         "  .fnt  FNT      256            8 x 1..31         fest         Codepage\n"
         "  .gl1  GL1      256            1..8 x 1..31      fest         Codepage\n"
         "  .gl2  GL2      256            bis 8 x 1..31     je Glyphe    Codepage\n"
         "  .psf  PSF 2    beliebig       bis 64 x 64       fest         Unicode\n"
         "        PSF 1    256 oder 512   8 x 1..64         fest         Unicode\n"
         "  .bdf  BDF      beliebig       bis 64 x 64       je Glyphe    Unicode\n"
         "  .pcf  PCF      beliebig       bis 64 x 64       je Glyphe    Zeichensatz (nur Quelle)\n"
         "  .hex  Unifont  beliebig       8..32 x 16        8/16/24/32   Unicode\n"
         "  .otb  OTB      beliebig       bis 64 x 64       je Glyphe    Unicode\n"
         "  .ttf  TrueType 256            bis 8 x 1..32     je Glyphe    Unicode (Ziel: nachgezogen)\n"
         "  .woff WOFF     256            bis 8 x 1..32     je Glyphe    Unicode (auch .woff2, .otf)\n"
         "  .png  Bild     256            bis 64 x 64       je Glyphe    Position\n"
         "  .h    C        beliebig       bis 64 x 64       je Glyphe    Unicode (nur Ziel)\n"
         "  gfx   GFX (.h) 256            bis 8 x 1..32     je Glyphe    Codepage (nur Ziel)\n"
         "  bmfont BMFont  beliebig       bis 64 x 64       je Glyphe    Unicode\n"
         "  .ttc  FreeType beliebig       in --size Pixeln  je Glyphe    Unicode (nur Quelle; auch\n"
         "                                                               .otc .dfont .pfa .pfb)\n"
         "  .psf.gz .psfu.gz .bdf.gz .pcf.gz   mit gzip gepackt\n";
}

}  // namespace convert
