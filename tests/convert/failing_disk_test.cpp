// glyphra-convert on a failing disk: each system call of a save made to fail
// in the real program (tests/support/failing_calls.c), and what the user then
// gets: the exit status, the message, and the files left in the folder.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "tests/convert/test_files.h"

namespace {

using namespace convert_test;

const std::string kOld = "the old content";

class FailingDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::copy_file(kKitFonts / "KRAX16.FNT", dir_ / "KRAX16.FNT");
  }
  // The converter with `call` failing with `error` (none for "").
  Result Convert(const std::string& args, const std::string& call = "", int error = 0) {
    std::string env = "env";
    if (!call.empty()) {
      // A sanitized program's runtime need not come first in the list of libraries.
      env += " LD_PRELOAD=" + Quote(GLYPHRA_FAILING_CALLS) + " ASAN_OPTIONS=verify_asan_link_order=0" +
             " GLYPHRA_FAIL_CALL=" + call + " GLYPHRA_FAIL_ERRNO=" + std::to_string(error);
    }
    return RunCommand("cd " + Quote(dir_) + " && " + env + " " + Quote(kConverter) + " " + args);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(FailingDiskTest, EachFailedCallIsToldAndLeavesNoTemporaryFile) {
  struct Case {
    const char* call;
    int error;
    int exitCode;
    std::string message;
    bool newContent;  // k.psf has the converted font (else the old content)
  };
  const Case cases[] = {
      {"fsync-file", EIO, 1, "Das Ziel »k.psf« lässt sich nicht schreiben: Ein-/Ausgabefehler des Datenträgers.", false},
      {"fsync-folder", EIO, 1,
       "Das Ziel »k.psf« ist geschrieben, aber sein Verzeichnis ließ sich nicht auf den Datenträger bringen "
       "(Ein-/Ausgabefehler des Datenträgers): nach einem Stromausfall kann es den alten Inhalt haben.",
       true},
      {"fsync-folder", ENOSPC, 1, "(der Datenträger ist voll)", true},
      {"flock", ENOLCK, 1, "Das Ziel »k.psf« lässt sich nicht schreiben: das Dateisystem gibt keine Dateisperre.", false},
      {"rename", EIO, 1, "Das Ziel »k.psf« lässt sich nicht schreiben: Ein-/Ausgabefehler des Datenträgers.", false},
      {"write", ENOSPC, 1, "Das Ziel »k.psf« lässt sich nicht schreiben: der Datenträger ist voll.", false},
      {"write", EDQUOT, 1, "lässt sich nicht schreiben: das Speicherkontingent ist erschöpft.", false},
  };
  ASSERT_EQ(Convert("KRAX16.FNT expected.psf").exitCode, 0);
  const std::string converted = ReadFile(dir_ / "expected.psf");
  fs::remove(dir_ / "expected.psf");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.error));
    WriteFile(dir_ / "k.psf", kOld);
    const Result result = Convert("KRAX16.FNT k.psf", c.call, c.error);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(ReadFile(dir_ / "k.psf"), c.newContent ? converted : kOld);
    EXPECT_EQ(Names(), (std::vector<std::string>{"KRAX16.FNT", "k.psf"}));
  }
  // A new file as well: nothing of it, or all of it, and no temporary file.
  fs::remove(dir_ / "k.psf");
  EXPECT_EQ(Convert("KRAX16.FNT k.psf", "flock", ENOLCK).exitCode, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"KRAX16.FNT"}));
}

// The extended attributes and the ACL of the old file go to the new one; a
// file system that takes none of them makes a warning, and the save stands.
TEST_F(FailingDiskTest, AttributesAndAclAreKeptOrWarnedAbout) {
  WriteFile(dir_ / "k.psf", kOld);
  fs::permissions(dir_ / "k.psf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path file = dir_ / "k.psf";
  // user:nobody:r-- as the kernel keeps it (version 2, then tag, permissions, id).
  auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string bytes(8, '\0');
    bytes[0] = char(tag), bytes[1] = char(tag >> 8), bytes[2] = char(perm), bytes[3] = char(perm >> 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char(id >> (8 * i));
    return bytes;
  };
  const std::string acl = std::string("\2\0\0\0", 4) + entry(0x01, 6, ~0u) + entry(0x02, 4, 65534) +
                          entry(0x04, 4, ~0u) + entry(0x10, 4, ~0u) + entry(0x20, 0, ~0u);
  if (::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0 ||
      ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or ACLs";
  }
  auto attribute = [&](const char* name) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("(none)") : value.substr(0, size_t(n));
  };
  const Result result = Convert("KRAX16.FNT k.psf");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(ReadFile(file), kOld);
  EXPECT_EQ(attribute("user.note"), "kept");
  EXPECT_EQ(attribute("system.posix_acl_access"), acl);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (HaveTool("getfacl")) {
    EXPECT_NE(RunCommand("getfacl -n " + Quote(file)).output.find("user:65534:r--"), std::string::npos);
  }

  WriteFile(file, kOld);
  const Result warned = Convert("KRAX16.FNT k.psf", "fsetxattr", EOPNOTSUPP);
  EXPECT_EQ(warned.exitCode, 0) << warned.output;
  EXPECT_NE(warned.output.find("Warnung: »k.psf« hat nicht alle erweiterten Attribute und Zugriffsrechte (ACL) der "
                               "alten Datei bekommen: vom Dateisystem nicht unterstützt."),
            std::string::npos)
      << warned.output;
  EXPECT_NE(ReadFile(file), kOld);
  EXPECT_EQ(Names(), (std::vector<std::string>{"KRAX16.FNT", "k.psf"}));
}

}  // namespace
