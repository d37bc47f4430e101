// The editor state that all menu actions share.
#include "editor/editor.h"
#include "lib/editor/editor_lib.h"

namespace ed {

std::string fontName;
std::string fileName;
std::string fontRecord;
int height = 0, width = 0, spacing = 0;
std::string key, answer;
uint32_t markedRows = 0;
std::vector<uint8_t> glyphClipboard;

void ResetEditorState() {
  fontName.clear();
  fileName.clear();
  fontRecord.clear();
  height = width = spacing = 0;
  key.clear();
  answer.clear();
  markedRows = 0;
  glyphClipboard.clear();
  ResetEditorMouse();
}

}  // namespace ed
