/*
 * Exercises the DOS file layer against real files in a temporary folder of the host. A test puts
 * files down under host names, calls the layer with DOS names, then looks at the disk directly, so
 * that a wrong answer from the layer cannot hide a wrong effect. The current directory is the work
 * folder, with fonts beside it, which is why DOS paths to the fonts start with two dots. Names,
 * wildcards, reads, text lines, saves, links, failures and deletion are covered in turn.
 */
#include "machine/dosfs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <set>

#include "machine_fixture.h"
#include "tests/support/special_nodes.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

// The folder's name holds the process number, so test programs running at the same time do not
// share it. It is emptied before and after each test, so a test that counts directory entries sees
// only its own files and the folders made here.
class DosFsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    root = fs::temp_directory_path() / ("glyphra-dosfs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "work" / "sub");
    fs::create_directories(root / "fonts");
    SetCurrentDirectory(root / "work");
  }
  void TearDown() override { fs::remove_all(root); }

  void Write(const fs::path& rel, const std::string& bytes) {
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& rel) {
    std::ifstream in(root / rel, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A set, because the tests compare which names match and not the order they come in.
  std::set<std::string> Listing(std::string_view pattern) {
    auto names = DirList(pattern);
    return {names.begin(), names.end()};
  }
  fs::path root;
};

TEST_F(DosFsTest, NamesResolveCaseInsensitively) {
  Write("fonts/krax16.fnt", "krax");
  Write("work/NORM16.FNT", "norm");
  Write("work/sub/inner.txt", "inner");
  // The nullptr rows are refusals: an extension is not filled in (KRAX16), a directory is not a
  // file (SUB and ..), a file cannot serve as a folder (NORM16.FNT\X), and FONTS is not found from
  // within work.
  struct Case {
    const char* dosName;
    const char* content;  // nullptr: not found
  } cases[] = {
      // clang-format off
      {"..\\FONTS\\KRAX16.FNT", "krax"}, {"../Fonts/Krax16.Fnt", "krax"}, {"Norm16.Fnt", "norm"},
      {"NORM16.FNT", "norm"},            {".\\norm16.fnt", "norm"},       {"C:NORM16.FNT", "norm"},
      {"SUB\\..\\NORM16.FNT", "norm"},   {"sub\\INNER.TXT", "inner"},     {"..\\FONTS\\KRAX16", nullptr},
      {"NORM16", nullptr},               {"SUB", nullptr},                {"", nullptr},
      {"FONTS\\KRAX16.FNT", nullptr},    {"NORM16.FNT\\X", nullptr},      {"..", nullptr},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    auto bytes = ReadFileBytes(c.dosName, 0, 100);
    if (c.content == nullptr) {
      EXPECT_FALSE(bytes.has_value());
      EXPECT_EQ(FileLength(c.dosName), -1);
    } else {
      EXPECT_EQ(bytes.value_or("<none>"), c.content);
      EXPECT_EQ(FileLength(c.dosName), long(std::string(c.content).size()));
    }
  }
}

TEST_F(DosFsTest, ExactCaseIsPreferredAndAmbiguityFindsNothing) {
  Write("work/abc.txt", "lower");
  Write("work/ABC.TXT", "upper");
  EXPECT_EQ(ReadFileBytes("abc.txt", 0, 10).value_or(""), "lower");
  EXPECT_EQ(ReadFileBytes("ABC.TXT", 0, 10).value_or(""), "upper");
  // Mixed case equals neither host name, so both files match equally well. Reading, deleting and
  // writing must all refuse instead of choosing one, and the two reads below show that neither
  // file was touched.
  EXPECT_FALSE(ReadFileBytes("Abc.Txt", 0, 10).has_value());
  EXPECT_FALSE(DeleteFile("Abc.Txt"));
  EXPECT_FALSE(WriteFileBytes("Abc.Txt", "new"));
  EXPECT_EQ(Read("work/abc.txt"), "lower");
  EXPECT_EQ(Read("work/ABC.TXT"), "upper");
}

TEST_F(DosFsTest, HostNamesWithoutCp437FormNeverOpenAWrongFile) {
  Write("work/für.fnt", "umlaut");
  Write("work/euro€.txt", "euro");
  EXPECT_EQ(HostNameToDos("für.fnt"), "f\x81r.fnt");
  EXPECT_EQ(HostNameToDos("a\nb\x01\x1f.gl1"), "a?b??.gl1");  // control characters would move the cursor
  // The listing gives upper-case CP437 names: the byte 81 hex of the small u umlaut becomes 9A
  // hex. The euro sign has no CP437 form and shows as a question mark.
  EXPECT_EQ(Listing("*.*"), (std::set<std::string>{"F\x9AR.FNT", "EURO?.TXT"}));
  EXPECT_EQ(ReadFileBytes("F\x9AR.FNT", 0, 10).value_or(""), "umlaut");
  EXPECT_EQ(ReadFileBytes("EURO?.TXT", 0, 10).value_or(""), "euro");  // the only one it can mean
  // The currency sign has no CP437 form either, so two host files now share the DOS name EURO?.TXT
  // and the name that worked a moment ago finds nothing.
  Write("work/euro¤.txt", "currency");
  EXPECT_FALSE(ReadFileBytes("EURO?.TXT", 0, 10).has_value());
  EXPECT_FALSE(DeleteFile("EURO?.TXT"));
  EXPECT_FALSE(WriteFileBytes("EURO?.TXT", "x"));
  EXPECT_EQ(Read("work/euro€.txt"), "euro");
  EXPECT_EQ(Read("work/euro¤.txt"), "currency");
}

TEST_F(DosFsTest, DirectorySearchWithWildcards) {
  // The hidden file and the one in sub must not show up in searches of work, though both end in
  // .gl2.
  for (const char* name : {"a.GL2", "B.gl2", "c.fnt", "README", "x.gl", ".hidden.gl2", "sub/deep.gl2"})
    Write(fs::path("work") / name, "x");
  using Names = std::set<std::string>;
  // An extension in the pattern must match: a lone * finds only README, which has none, while *.*
  // and README.* also accept a name without one. In *.GL? the question mark may stand for no
  // character, so X.GL matches too.
  struct Case {
    const char* pattern;
    Names names;
  } cases[] = {
      {"*.GL2", {"A.GL2", "B.GL2"}},
      {"*.gl2", {"A.GL2", "B.GL2"}},
      {"*.*", {"A.GL2", "B.GL2", "C.FNT", "README", "X.GL"}},
      {"?.GL2", {"A.GL2", "B.GL2"}},
      {"*.GL?", {"A.GL2", "B.GL2", "X.GL"}},
      {"*", {"README"}},
      {"README.*", {"README"}},
      {"C.FNT", {"C.FNT"}},
      {"SUB\\*.*", {"DEEP.GL2"}},
      {"..\\WORK\\SUB\\D*.GL2", {"DEEP.GL2"}},
      {"*.XYZ", {}},
      {"NOWHERE\\*.*", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Listing(c.pattern), c.names) << c.pattern;
  // DirFirst / DirNext walk the same matches, then report "".
  Names walked;
  // An empty string ends the walk. Asking once more after the end must give an empty string again,
  // not start over.
  for (std::string n = DirFirst("*.GL2"); !n.empty(); n = DirNext()) walked.insert(n);
  EXPECT_EQ(walked, (Names{"A.GL2", "B.GL2"}));
  EXPECT_EQ(DirNext(), "");
  EXPECT_EQ(DirFirst("*.XYZ"), "");
}

TEST_F(DosFsTest, ReadBytesFromAnOffset) {
  Write("work/digits.bin", "0123456789");
  struct Case {
    // A count past the end is cut to what is there: 100 bytes from offset 8 of 10 give "89". An
    // offset at or beyond the end is a successful read of nothing, whereas a negative one fails.
    long offset, count;
    const char* bytes;
  } cases[] = {{0, 10, "0123456789"}, {3, 4, "3456"}, {8, 100, "89"}, {10, 5, ""}, {20, 5, ""}, {0, 0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadFileBytes("DIGITS.BIN", c.offset, c.count).value_or("<none>"), c.bytes) << c.offset;
  EXPECT_FALSE(ReadFileBytes("DIGITS.BIN", -1, 5).has_value());
}

TEST_F(DosFsTest, TextLinesWithEveryLineEnd) {
  // CR LF counts as one line end, and CR or LF alone as one each. A line end closes a line and
  // opens no further one: "a\n" is one line, and "\n" is one empty line.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
      {"tab\there\r\n\r\n", {"tab\there", ""}},
  };
  for (const auto& c : cases) {
    Write("work/lines.txt", c.bytes);
    EXPECT_EQ(ReadTextLines("LINES.TXT").value_or(std::vector<std::string>{"<none>"}), c.lines);
  }
  EXPECT_FALSE(ReadTextLines("MISSING.TXT").has_value());
}

TEST_F(DosFsTest, WritingReplacesTheFileItNames) {
  Write("fonts/krax16.fnt", "old");
  // The length is given because the text holds a zero byte, at which a plain C string would stop:
  // 3 + 1 + 4 = 8 bytes.
  EXPECT_TRUE(WriteFileBytes("..\\FONTS\\KRAX16.FNT", std::string("new\0data", 8)));
  EXPECT_EQ(Read("fonts/krax16.fnt"), std::string("new\0data", 8));
  EXPECT_TRUE(WriteFileBytes("NEW.GL1", "abc"));
  EXPECT_EQ(Read("work/NEW.GL1"), "abc");
  EXPECT_TRUE(WriteFileBytes("NEW.GL1", ""));
  EXPECT_EQ(FileLength("new.gl1"), 0);
  // Nothing but the written files is left behind.
  size_t entries = 0;
  for (auto& e : fs::directory_iterator(root / "fonts")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}

// A save onto a symbolic link writes the file it names, under any letter
// case of the DOS name; a link to a device or FIFO is refused and stays.
TEST_F(DosFsTest, SavesThroughSymbolicLinksKeepTheLink) {
  Write("fonts/real.gl1", "old");
  // Relative link targets count from the folder of the link, so both lead from work to fonts. The
  // second target does not exist yet; saving must create it there and not replace the link.
  fs::create_symlink("../fonts/real.gl1", root / "work" / "link.gl1");
  fs::create_symlink("../fonts/later.gl1", root / "work" / "dangling.gl1");
  // A device node of the test's own, or a FIFO where it may make none.
  if (!testnodes::MakeNullDevice(root / "fonts" / "null")) {
    ASSERT_TRUE(testnodes::MakeFifo(root / "fonts" / "null"));
  }
  fs::create_symlink("../fonts/null", root / "work" / "null.gl1");
  struct Case {
    const char* dosName;
    bool saved;
    const char* changed;  // the host file that must hold the bytes
  };
  const Case cases[] = {
      {"LINK.GL1", true, "fonts/real.gl1"},
      {"link.gl1", true, "fonts/real.gl1"},
      {"DANGLING.GL1", true, "fonts/later.gl1"},
      {"NULL.GL1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosName);
    // The bytes differ from case to case, so the second save to real.gl1 cannot pass on what the
    // first one left.
    const std::string bytes = std::string("via ") + c.dosName;
    EXPECT_EQ(WriteFileBytes(c.dosName, bytes), c.saved);
    if (c.changed != nullptr) {
      EXPECT_EQ(Read(c.changed), bytes);
    }
  }
  for (const char* link : {"link.gl1", "dangling.gl1", "null.gl1"}) EXPECT_TRUE(fs::is_symlink(root / "work" / link));
  EXPECT_FALSE(fs::is_regular_file(root / "fonts" / "null"));
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(root / "work")) left.insert(e.path().filename().string());
  // A save must leave no temporary file, nor a second entry such as LINK.GL1 beside link.gl1.
  EXPECT_EQ(left, (std::set<std::string>{"dangling.gl1", "link.gl1", "null.gl1", "sub"}));
}

TEST_F(DosFsTest, FailedSavesLeaveEverythingAsItWas) {
  Write("work/plain.txt", "plain");
  Write("work/keep.fnt", "old bytes");
  EXPECT_FALSE(WriteFileBytes("PLAIN.TXT\\X.FNT", "x"));  // the parent is a file
  EXPECT_FALSE(WriteFileBytes("SUB", "x"));               // a directory of that name
  EXPECT_FALSE(WriteFileBytes("MISSING\\X.FNT", "x"));
  EXPECT_FALSE(WriteFileBytes("*.FNT", "x"));
  EXPECT_FALSE(WriteFileBytes("SUB\\", "x"));
  EXPECT_TRUE(fs::is_directory(root / "work" / "sub"));

  // A write that fails half way (the file size limit stops it, for root too).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process. Ignored, it lets the write past the limit return an
  // error that the layer can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
  // privileges. Saving 100000 bytes then stops after 4096 at the latest.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = WriteFileBytes("KEEP.FNT", std::string(100000, 'n'));
  // The limit holds for the whole process, so it is lifted before the checks, which may themselves
  // write output.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Read("work/keep.fnt"), "old bytes");
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(root / "work")) left.insert(e.path().filename().string());
  // The half-written bytes must not stay behind under another name either.
  EXPECT_EQ(left, (std::set<std::string>{"keep.fnt", "plain.txt", "sub"}));
}

TEST_F(DosFsTest, Delete) {
  Write("work/data.bin", "data");
  EXPECT_TRUE(DeleteFile("data.BIN"));
  EXPECT_FALSE(fs::exists(root / "work" / "data.bin"));
  EXPECT_FALSE(DeleteFile("DATA.BIN"));
  EXPECT_FALSE(DeleteFile("SUB"));
  EXPECT_TRUE(fs::is_directory(root / "work" / "sub"));
}

}  // namespace
