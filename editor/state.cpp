// The editor state that all menu actions share.
#include "editor/editor.h"
#include "lib/editor/editor_lib.h"

namespace ed {

EditorState state;

void ResetEditorState() {
  state = EditorState{};
  ResetEditorMouse();
}

}  // namespace ed
