// The browser build's module: every program of the kit, chosen by the page
// with the first argument ("editor", "demo-shapes", ...), the others passed
// on as its command line. The editor runs in the user's folder, every other
// program in demos/ beside FONTS/, as ./kit.sh run does. The module of the
// browser tests also has the test probe and the frame benchmark.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/boot.h"
#include "kit_programs.h"
#ifdef GLYPHRA_WEB_TEST_PROGRAMS
#include "bench/web/frames_program.h"
#include "tests/probe/probe.h"
#endif

namespace {

#ifdef GLYPHRA_WEB_TEST_PROGRAMS
// They serve the browser tests and bench/.
constexpr KitProgram kTestPrograms[] = {
    {"glyphra-probe", RunProbe, "/kit/demos"},
    {"bench-frames", RunFramesBenchmark, "/kit/demos"},
};
#endif

// The program of that name, or nullptr.
const KitProgram* FindProgram(std::string_view name) {
  for (const KitProgram& program : kKitPrograms) {
    if (name == program.name) return &program;
  }
#ifdef GLYPHRA_WEB_TEST_PROGRAMS
  for (const KitProgram& program : kTestPrograms) {
    if (name == program.name) return &program;
  }
#endif
  return nullptr;
}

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
  const KitProgram* program = FindProgram(wanted);
  if (program == nullptr) {
    std::fprintf(stderr, "Kein Programm \"%.*s\".\n", int(wanted.size()), wanted.data());
    Ended(2);
    return 2;
  }
  if (chdir(program->folder) != 0) {
    std::fprintf(stderr, "%s: der Ordner %s fehlt.\n", program->name, program->folder);
    Ended(1);
    return 1;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if ((wanted == "textfont" || wanted == "demo-viewer") && args.size() == 2)
    args[1] = ResolveFileArgument(wanted, args[1]);
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const int code = machine::BootProgram(program->name, int(args.size()), pointers.data(), program->run);
  Ended(code);
  return code;
}
