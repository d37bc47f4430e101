// Menu action 7: deletes the chosen font after a typed confirmation that
// starts with j or J.
#include <string>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"

namespace ed {

void ActionDelete() {
  using machine::Cp437;
  state.fontName = PickFont(allFontsPattern);
  if (state.fontName.empty()) return;
  state.answer = machine::LineInput(Cp437("Wollen Sie diese Schrift wirklich löschen? : "));
  if (state.answer.empty() || (state.answer[0] != 'j' && state.answer[0] != 'J')) return;
  if (!machine::DeleteFile(state.fontName)) ShowFailure(Cp437("Die Schrift konnte nicht gelöscht werden!"));
}

}  // namespace ed
