#pragma once
// The editor's own variants of library procedures. They live in namespace ed,
// so code inside namespace ed finds them before the common versions.
#include <optional>
#include <string>

namespace ed {

void SetScreen(int mode);  // kScreen320x200: graphics; every other value: 80x25 text
// Never appends an extension, never deletes or creates a file; a missing or
// empty file gives the record (0, 8, 1).
std::string LoadFont(const std::string& fileName);
// The same record, or nullopt when the file cannot be opened or read.
std::optional<std::string> LoadFontIfReadable(const std::string& fileName);
void MouseShow();  // no mousePresent test
void MouseHide();
int MouseStatus();  // always CX / 2, DX
void MouseWaitRelease();
void ResetEditorMouse();  // forgets the last button mask
// Same geometry as the common widgets, no texts, the editor's colours.
void VMenuWindow(int x1, int y1, int x2, int y2, int bevel);
void VMenuButton(int x1, int y1, int x2, int y2, int bevel);
void VMenuTief(int x1, int y1, int x2, int y2, int bevel);
void SetEditorWidgetColors();  // 2, 0, 141, 15, 93

}  // namespace ed
