// The browser build's one module: every program of the kit, chosen by the
// page with the first argument ("editor", "demo-shapes", ...), the others
// passed on as its command line. The editor runs in the user's folder,
// every other program in demos/ beside FONTS/, as ./kit.sh run does.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/web/frames_program.h"
#include "demos/browse/demo_browse.h"
#include "demos/chooser/demo_chooser.h"
#include "demos/menu/demo_menu.h"
#include "demos/shapes/demo_shapes.h"
#include "demos/textmode/demo_textmode.h"
#include "demos/viewer/demo_viewer.h"
#include "demos/widths/demo_widths.h"
#include "editor/editor.h"
#include "hosts/boot.h"
#include "tests/probe/probe.h"
#include "textmode/textfont.h"

namespace {

struct Program {
  const char* name;
  int (*run)();
  const char* folder;
};

// The page lists the first nine; the probe and the frame benchmark serve
// the browser tests and bench/.
constexpr Program kPrograms[] = {
    {"editor", RunEditor, "/kit/my-fonts"},
    {"textfont", RunTextfont, "/kit/demos"},
    {"demo-widths", RunDemoWidths, "/kit/demos"},
    {"demo-menu", RunDemoMenu, "/kit/demos"},
    {"demo-chooser", RunDemoChooser, "/kit/demos"},
    {"demo-browse", RunDemoBrowse, "/kit/demos"},
    {"demo-viewer", RunDemoViewer, "/kit/demos"},
    {"demo-shapes", RunDemoShapes, "/kit/demos"},
    {"demo-textmode", RunDemoTextmode, "/kit/demos"},
    {"glyphra-probe", RunProbe, "/kit/demos"},
    {"bench-frames", RunFramesBenchmark, "/kit/demos"},
};

constexpr const char* kUserFolder = "/kit/my-fonts";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The file of the user's folder that `name` names, in any case, or "".
std::string InUserFolder(std::string_view name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kUserFolder, ec)) {
    if (entry.is_regular_file(ec) && SameNameIgnoringCase(entry.path().filename().string(), name))
      return entry.path().string();
  }
  return {};
}

// The command line of textfont and demo-viewer is a file name. A bare one
// (no folder in it) that names a file of the user's folder (for textfont
// also without its .FNT) is handed over as that file's path, which the PC
// resolves from its root; any other stays a name in the program's folder.
std::string ResolveFileArgument(std::string_view program, const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return name;
  std::string found = InUserFolder(name);
  if (found.empty() && program == "textfont" && name.find('.') == std::string::npos) found = InUserFolder(name + ".FNT");
  return found.empty() ? name : found;
}

// Tells the page that the program ended, with its exit code.
void Ended(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ if (Module.onProgramEnded) Module.onProgramEnded($0); }, code);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view wanted = argc > 1 ? argv[1] : "";
  for (const Program& program : kPrograms) {
    if (wanted != program.name) continue;
    if (chdir(program.folder) != 0) {
      std::fprintf(stderr, "%s: der Ordner %s fehlt.\n", program.name, program.folder);
      Ended(1);
      return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if ((wanted == "textfont" || wanted == "demo-viewer") && args.size() == 2)
      args[1] = ResolveFileArgument(wanted, args[1]);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const int code = machine::BootProgram(program.name, int(args.size()), pointers.data(), program.run);
    Ended(code);
    return code;
  }
  std::fprintf(stderr, "Kein Programm \"%.*s\".\n", int(wanted.size()), wanted.data());
  Ended(2);
  return 2;
}
