// Writes a command's man page from its --help, so the two cannot drift:
//
//   help_to_man COMMAND TEMPLATE OUTPUT DATE VERSION
//
// runs COMMAND --help (COMMAND "-": reads that text from standard input) and
// fills TEMPLATE's @HELP_SYNOPSIS@ and @HELP_BODY@ (and @MAN_DATE@,
// @PROJECT_VERSION@) with what it printed, in roff:
//
//   "Aufruf: CMD ARGS" (and further lines "  CMD ARGS")   the synopsis
//   a line "Name:" or "Name: text" after a blank line     a section (.SH NAME)
//   "  TERM   text" (a gap of two blanks or more), or      an item (.TP): TERM
//   "  TERM" over deeper lines                             bold, its words in
//                                                          capitals italic;
//                                                          deeper lines go on
//   "  A   B   C" (two gaps or more), and the indented     a table, kept as it
//   lines after it                                         stands (.nf)
//   any other line                                         text; a blank line
//                                                          starts a paragraph
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What COMMAND --help prints ("-": the text on standard input); "" when it fails.
std::string ReadCommand(const std::string& command) {
  if (command == "-") {
    std::stringstream text;
    text << std::cin.rdbuf();
    return text.str();
  }
  FILE* pipe = popen((command + " --help").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  return pclose(pipe) == 0 ? text : std::string();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

size_t Indent(const std::string& line) { return line.find_first_not_of(' '); }

// Whether text has three columns or more, apart by two blanks or more.
bool IsTableRow(const std::string& text) {
  int gaps = 0;
  for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", text.find_first_not_of(' ', at)))
    ++gaps;
  return gaps >= 2;
}

bool IsCapital(unsigned char c) { return std::isupper(c) || c >= 0x80; }

// Text as roff: backslashes escaped, a dot or quote at the start of a line
// kept as text, and the dashes of options (a word that starts with "-") as
// minus signs, so the page shows and copies them as typed.
std::string Escape(const std::string& text) {
  std::string out;
  bool inOption = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == ',' || c == ')' || c == '(') inOption = false;
    if (c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || text[i - 1] == '/')) inOption = true;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && inOption) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// A term (an option, a type): bold, its words in capitals (N, TYP) italic.
std::string Term(const std::string& term) {
  std::string out = "\\fB";
  size_t i = 0;
  while (i < term.size()) {
    const bool wordStart = i == 0 || term[i - 1] == '=' || term[i - 1] == ' ' || term[i - 1] == '[';
    size_t end = i;
    while (end < term.size() && IsCapital(static_cast<unsigned char>(term[end]))) ++end;
    const bool wordEnd = end == term.size() || term[end] == ',' || term[end] == ' ' || term[end] == ']';
    if (wordStart && end > i && wordEnd) {
      out += "\\fI" + Escape(term.substr(i, end - i)) + "\\fB";
      i = end;
      continue;
    }
    size_t next = i + 1;
    while (next < term.size() && !(term[next - 1] == '=' || term[next - 1] == ' ' || term[next - 1] == '[')) ++next;
    out += Escape(term.substr(i, next - i));
    i = next;
  }
  return out + "\\fR";
}

// A synopsis line "CMD ARGS": the command bold, words in capitals italic.
std::string SynopsisLine(const std::string& line) {
  const size_t blank = line.find(' ');
  std::string out = ".B " + line.substr(0, blank) + "\n";
  if (blank == std::string::npos) return out;
  const std::string args = Escape(line.substr(blank + 1));
  std::string formatted;
  for (size_t i = 0; i < args.size();) {
    size_t end = i;
    while (end < args.size() && IsCapital(static_cast<unsigned char>(args[end]))) ++end;
    if (end > i) {
      formatted += "\\fI" + args.substr(i, end - i) + "\\fR";
      i = end;
    } else {
      formatted += args[i++];
    }
  }
  return out + formatted + "\n";
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The German letters with diaeresis, in UTF-8 (ä ö ü -> Ä Ö Ü).
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\xC3' && (text[i + 1] == '\xA4' || text[i + 1] == '\xB6' || text[i + 1] == '\xBC')) text[i + 1] -= 0x20;
  return text;
}

struct Page {
  std::string synopsis, body;
};

Page Convert(const std::vector<std::string>& lines) {
  Page page;
  size_t i = 0;
  // "Aufruf: CMD ...", then lines that hold CMD (after a word such as "oder:").
  std::string command;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    std::string line = lines[i];
    const size_t colon = line.find(": ");
    if (i == 0 && colon != std::string::npos) line = line.substr(colon + 2);
    line = line.substr(Indent(line));
    if (i == 0) command = line.substr(0, line.find(' '));
    if (const size_t at = line.find(command + ' '); at != std::string::npos) line = line.substr(at);
    if (!page.synopsis.empty()) page.synopsis += ".br\n";
    page.synopsis += SynopsisLine(line);
  }
  bool afterBlank = true;
  bool inItem = false;
  bool inTable = false;
  bool sectionStart = true;  // nothing written since the last .SH (or the template's)
  size_t itemIndent = 0, textColumn = 0;
  std::string& out = page.body;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (inTable && (line.empty() || line[0] != ' ')) {
      out += ".fi\n";
      inTable = false;
      afterBlank = true;  // what follows is a paragraph of its own
    }
    if (line.empty()) {
      afterBlank = true;
      inItem = false;
      continue;
    }
    const size_t indent = Indent(line);
    const std::string text = line.substr(indent);
    if (indent == 0) {
      const size_t colon = text.find(':');
      const bool label = colon != std::string::npos && text.find(' ') > colon &&
                         (colon + 1 == text.size() || text[colon + 1] == ' ');
      if (afterBlank && label) {
        out += ".SH " + Upper(text.substr(0, colon)) + "\n";
        sectionStart = colon + 1 == text.size();
        if (!sectionStart) out += Escape(text.substr(colon + 2)) + "\n";
        afterBlank = inItem = false;
        continue;
      } else {
        if ((afterBlank || inItem) && !sectionStart) out += ".PP\n";
        out += Escape(text) + "\n";
      }
      afterBlank = inItem = sectionStart = false;
      continue;
    }
    if (inTable || (IsTableRow(text) && !(inItem && indent > itemIndent))) {
      if (!inTable) out += sectionStart ? ".nf\n" : ".PP\n.nf\n";
      out += Escape(line) + "\n";
      inTable = true;
      inItem = afterBlank = sectionStart = false;
      continue;
    }
    const size_t gap = text.find("  ");
    if (inItem && (indent >= textColumn || gap == std::string::npos) && indent > itemIndent) {
      out += Escape(text) + "\n";  // the item's text goes on
      continue;
    }
    const bool textBelow = i + 1 < lines.size() && !lines[i + 1].empty() && Indent(lines[i + 1]) > indent;
    if (gap == std::string::npos && textBelow) {  // a long term, its text on the lines below
      out += ".TP\n" + Term(text) + "\n";
      inItem = true;
      afterBlank = sectionStart = false;
      itemIndent = indent;
      textColumn = Indent(lines[i + 1]);
      continue;
    }
    if (gap == std::string::npos) {
      if (afterBlank && !sectionStart) out += ".PP\n";
      out += Escape(text) + "\n";
      afterBlank = sectionStart = false;
      continue;
    }
    const size_t start = text.find_first_not_of(' ', gap);
    out += ".TP\n" + Term(text.substr(0, gap)) + "\n" + Escape(text.substr(start)) + "\n";
    inItem = true;
    afterBlank = sectionStart = false;
    itemIndent = indent;
    textColumn = indent + start;
  }
  if (inTable) out += ".fi\n";
  return page;
}

void Replace(std::string& text, const std::string& marker, const std::string& value) {
  for (size_t at; (at = text.find(marker)) != std::string::npos;) text.replace(at, marker.size(), value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: help_to_man COMMAND TEMPLATE OUTPUT DATE VERSION\n";
    return 2;
  }
  const std::string help = ReadCommand(argv[1]);
  if (help.empty()) {
    std::cerr << "help_to_man: " << argv[1] << " --help printed nothing or failed\n";
    return 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  if (!in) {
    std::cerr << "help_to_man: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::string text = page.str();
  const Page converted = Convert(Lines(help));
  // The body ends in a newline, which the template's own line break doubles.
  Replace(text, "@HELP_SYNOPSIS@\n", converted.synopsis);
  Replace(text, "@HELP_BODY@\n", converted.body);
  Replace(text, "@MAN_DATE@", argv[4]);
  Replace(text, "@PROJECT_VERSION@", argv[5]);
  std::ofstream out(argv[3], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "help_to_man: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
