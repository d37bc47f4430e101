// What a file name means to the editor, in one place for every action: the
// header, the bit order and the renderer, the questions asked, and the
// extension a typed name without a dot gets.
#include "editor/editor.h"

namespace ed {

bool HasDot(const std::string& name) { return name.find('.') != std::string::npos; }

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string UpperCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The part after the last dot decides, so that a name holding two types
// (X.FNT.GL1) is read as the type it ends in by every action.
bool IsRawFontName(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "FNT") == 0;
}

bool IsVariableFontName(const std::string& name) { return EndsWith(name, "2"); }

std::string WithSourceExtension(const std::string& typed, const std::string& source) {
  if (HasDot(typed)) return typed;
  return typed + source.substr(source.size() < 4 ? 0 : source.size() - 4);
}

}  // namespace ed
