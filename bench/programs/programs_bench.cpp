// Whole editor sessions through the headless host, as a test runs them: the
// host's clock is virtual, so a session costs only what the PC and the
// program compute. Every iteration starts the editor afresh on the PC and
// runs the whole script; the files it wrote are removed between iterations.
//
//   EditorCreateDrawSave  menu 2, a name, the heights, clicks and drags that
//                         draw three glyphs, F2 to save, 0 to leave
//   EditorUndoRedo        the same session, then F3, F4 and Del on ten glyphs
//                         (15 changes in all, each an undo step), 15 times F6
//                         and 15 times Shift+F6 before F2
//   EditorConvert20Rows   menu 4 on the kit's 20-row font BIG20.GL1, to 16
//                         rows, 6 wide, spacing 1, then 0
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "hosts/headless/headless_host.h"
#include "machine/pc.h"
#include "tests/support/editor_script.h"

namespace {

namespace fs = std::filesystem;

fs::path WorkDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("glyphra-bench-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The editor on a fresh PC with a headless host and `script`; its exit code.
int RunEditorScript(const std::string& script, const fs::path& dir, std::string& report) {
  machine::HeadlessSettings settings;
  settings.snapshotDir = dir;
  settings.report = [&report](const std::string& line) { report += line + "\n"; };
  std::string error;
  std::unique_ptr<machine::HeadlessHost> host = machine::MakeHeadlessHostFromText(script, settings, error);
  if (!host) {
    report += error;
    return 2;
  }
  machine::PcConfig config;
  config.currentDirectory = dir;
  return machine::RunProgram(*host, config, RunEditor);
}

// The session once, checked; then timed, with `made` removed after each run.
void Session(benchmark::State& state, const std::string& script, const fs::path& dir, const fs::path& made) {
  std::string report;
  if (RunEditorScript(script, dir, report) != 0 || !fs::exists(made)) {
    state.SkipWithError(("the session failed: " + report).c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(made);
    state.ResumeTiming();
    const int exitCode = RunEditorScript(script, dir, report);
    benchmark::DoNotOptimize(exitCode);
  }
  if (!fs::exists(made)) state.SkipWithError("a timed session wrote no file");
}

void BM_EditorCreateDrawSave(benchmark::State& state) {
  std::string script = "key 2\nline demo\nline 8\nline 3\nline 1\n";
  script += edscript::DrawThreeGlyphs() + "key F2\nkey 0\n";
  const fs::path dir = WorkDir("create");
  Session(state, script, dir, dir / "demo.GL2");
}

void BM_EditorUndoRedo(benchmark::State& state) {
  std::string script = "key 2\nline demo\nline 8\nline 3\nline 1\n";
  script += edscript::DrawThreeGlyphs() + "key F3\nkey F4\n";
  for (int code = 'a'; code < 'a' + 10; ++code) script += "wait 0.01\nmove " + edscript::Cell(code) + "key Del\n";
  for (int i = 0; i < 15; ++i) script += "key F6\n";
  for (int i = 0; i < 15; ++i) script += "key ext 89\n";
  script += "key F2\nkey 0\n";
  const fs::path dir = WorkDir("undo");
  Session(state, script, dir, dir / "demo.GL2");
}

void BM_EditorConvert20Rows(benchmark::State& state) {
  const fs::path dir = WorkDir("convert");
  fs::copy_file(fs::path(GLYPHRA_SOURCE_DIR) / "FONTS" / "BIG20.GL1", dir / "BIG20.GL1");
  Session(state, "key 4\nkey Enter\nline new.gl1\nline 16\nline 6\nline 1\nkey 0\n", dir, dir / "NEW.GL1");
}

BENCHMARK(BM_EditorCreateDrawSave)->Name("EditorCreateDrawSave")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorUndoRedo)->Name("EditorUndoRedo")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorConvert20Rows)->Name("EditorConvert20Rows")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(fs::temp_directory_path() / ("glyphra-bench-" + std::to_string(getpid())), ignored);
  return 0;
}
