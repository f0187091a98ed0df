#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/wildcard_match.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/names.h"
#include "platform/native_files.h"
#include "platform/system_calls.h"
#include "platform/system_programs.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::Exists;
using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string FindAll(const Text& pattern, std::uint8_t mask) {
  std::vector<std::string> names;
  SearchRec rec;
  for (int rc = FindFirst(pattern, mask, rec); rc == dosOk; rc = FindNext(rec))
    names.push_back(rec.name.str());
  std::sort(names.begin(), names.end());
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

TEST(Wildcards, MatchAsDosDid) {
  struct Case { const char* pattern; const char* name; bool match; };
  const Case cases[] = {
      {"NODELIST.*", "NODELIST", true},  {"NODELIST.*", "nodelist.123", true},
      {"NODELIST.*", "NODELIST.ZIP", true}, {"NODELIST.*", "NODELISTS.1", false},
      {"*.MSG", "12.msg", true},         {"*.MSG", "12.MSGX", false},
      {"*.MSG", "MSG", false},           {"?.MSG", "1.MSG", true},
      {"?.MSG", "12.MSG", false},        {"*", ".hidden", true},
      {"Temp.QA", "temp.qa", true},      {"Nodapex.ext", "NODAPEX.EXT", true},
      {"*.*", "README", true},           {"\x84*", "\x8E" "x", true},  // ä matches Ä
      // "?" also matches nothing at the end of the name or of its extension.
      {"NODELIST.???", "NODELIST.1", true}, {"NODELIST.???", "NODELIST", true},
      {"NODELIST.???", "NODELIST.1234", false}, {"NODELIS?.*", "NODELIS.1", true},
      {"NODELIST.?", "NODELIST.12", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(DirectorySearch, OrdinaryFilesAndAttributes) {
  TempDir dir;
  WriteFile("NODELIST", "");
  WriteFile("NODELIST.ZIP", "");
  WriteFile("nodelist.123", "");
  WriteFile(".NODELIST.124", "");
  WriteFile("ro.MSG", "");
  chmod("ro.MSG", 0444);
  mkdir("NODELIST.125", 0755);
  mkdir("sub.msg", 0755);
  WriteFile("1.MSG", "");

  EXPECT_EQ(FindAll("NODELIST.*", 0), "NODELIST NODELIST.ZIP nodelist.123");
  EXPECT_EQ(FindAll("*.MSG", 0), "1.MSG ro.MSG");
  EXPECT_EQ(FindAll("*.124", 0), "");
  EXPECT_EQ(FindAll("*.124", faHidden), ".NODELIST.124");
  EXPECT_EQ(FindAll("*.msg", faDirectory), "1.MSG ro.MSG sub.msg");

  SearchRec rec;
  ASSERT_EQ(FindFirst("RO.msg", 0, rec), dosOk);
  EXPECT_TRUE(rec.attr & faReadOnly);
  EXPECT_EQ(FindNext(rec), dosNoMoreFiles);
  EXPECT_EQ(FindFirst("none.*", faAnyFile, rec), dosNoMoreFiles);
  EXPECT_EQ(FindFirst("nowhere/x.*", faAnyFile, rec), dosPathNotFound);

  EXPECT_TRUE(FileExists("node*"));
  EXPECT_TRUE(FileExists("Nodelist.zip"));
  EXPECT_TRUE(FileExists("Sub.MSG"));  // whatever its attributes
  EXPECT_FALSE(FileExists("nothing"));
  EXPECT_TRUE(DirectoryExists("SUB.msg"));
  EXPECT_TRUE(DirectoryExists(Text(dir.path())));
  EXPECT_FALSE(DirectoryExists("1.MSG"));
  EXPECT_FALSE(DirectoryExists("missing"));
  EXPECT_FALSE(DirectoryExists(""));
  // Only a directory of that very name, in any case, counts.
  EXPECT_FALSE(DirectoryExists("sub*"));
  EXPECT_FALSE(DirectoryExists("S?B.msg"));
  EXPECT_FALSE(DirectoryExists("*"));
}

TEST(DirectorySearch, DotNamesAndTheRootAreDirectories) {
  TempDir dir;
  mkdir("sub", 0755);
  WriteFile("file", "");
  // A directory search never returns "." or "..", yet they name directories.
  for (const char* path : {".", "..", "/", "sub/.", "sub/..", "SUB/.", "./sub"})
    EXPECT_TRUE(DirectoryExists(path)) << path;
  for (const char* path : {"file/.", "missing/.", "missing/.."})
    EXPECT_FALSE(DirectoryExists(path)) << path;
}

TEST(DirectorySearch, FindsInADirectoryNamedInAnotherCase) {
  TempDir dir;
  mkdir("Fido", 0755);
  mkdir("Fido/NL", 0755);
  WriteFile("Fido/NL/nodelist.123", "x");
  EXPECT_EQ(FindAll("FIDO/nl/NODELIST.*", 0), "nodelist.123");
  EXPECT_EQ(ResolveName("fido/nl/NODELIST.123").str(), "Fido/NL/nodelist.123");
  EXPECT_EQ(ResolveName("fido/new/A.txt").str(), "Fido/new/A.txt");
}

TEST(Names, CaseIsIgnoredAndNothingElse) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Temp.QA", "TEMP.qa", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"M\xC3\xBCller.App", "M\xC3\x9CLLER.app", true},  // ü and Ü, as DOS paired them
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", true},  // é and É
      {"\xC3\xA0", "\xC3\x80", false},                   // à has no capital in code page 437
      {"stra\xC3\x9F" "e", "STRASSE", false},
      // Characters code page 437 lacks are compared as they are, not as "?".
      {"\xE6\x97\xA5.txt", "\xE6\x9C\xAC.txt", false},
      {"\xE6\x97\xA5.txt", "\xE6\x97\xA5.TXT", true},
      // Bytes that are no UTF-8 are compared as bytes.
      {"a\xFF", "A\xFF", true},
      {"a\xFF", "a\xFE", false},
      {"a\xFF", "a?", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Names, ANameIsNeverResolvedToAnotherWithCharactersCodePage437Lacks) {
  TempDir dir;
  WriteFile("\xE6\x97\xA5.txt", "sun");  // 日
  EXPECT_EQ(ResolveNative("\xE6\x9C\xAC.txt").str(), "\xE6\x9C\xAC.txt");  // 本: none of that name
  EXPECT_EQ(ResolveNative("\xE6\x97\xA5.TXT").str(), "\xE6\x97\xA5.txt");
  EXPECT_EQ(EntriesNamed(NativePath(""), "\xE6\x9C\xAC.TXT").size(), 0u);
}

TEST(Names, ExactMatchIsPreferred) {
  TempDir dir;
  WriteFile("temp.qa", "lower");
  WriteFile("Temp.QA", "exact");
  EXPECT_EQ(ResolveName("Temp.QA").str(), "Temp.QA");
  EXPECT_EQ(ResolveName("temp.qa").str(), "temp.qa");
  TextFileReader r;
  r.Open(ResolveName("Temp.QA"), "Temp.QA");
  Text line;
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, Text("exact"));
  r.Close();
}

TEST(Names, CodePage437NamesAreUtf8OnDisk) {
  TempDir dir;
  OutputFile f;
  f.Create("M\x81ller.App");  // ü
  f.Close();
  EXPECT_EQ(ListDir("."), "M\xC3\xBCller.App");
  EXPECT_TRUE(FileExists("M\x9Aller.app"));  // Ü, in another case
}

TEST(Environment, NameWithoutRegardToCaseOrExactly) {
  setenv("NodapexTestVar", "a:b", 1);
  EXPECT_EQ(NativeEnvironment("NODAPEXTESTVAR"), "a:b");
  EXPECT_EQ(NativeEnvironment("nodapextestvar"), "a:b");
  EXPECT_EQ(NativeEnvironment("NODAPEXTESTVAR", NameCase::Exact), "");
  EXPECT_EQ(NativeEnvironment("NodapexTestVar", NameCase::Exact), "a:b");
  unsetenv("NodapexTestVar");
  EXPECT_EQ(NativeEnvironment("NODAPEXTESTVAR"), "");
}

// Unless a test puts its own in their place, the system's programs are
// those of the package manager's directories, and no others.
TEST(SystemPrograms, AreThoseOfThePackageManagersDirectories) {
  ResetSystemProgramDirectories();
  EXPECT_EQ(SystemProgramDirectories(),
            (std::vector<NativePath>{NativePath("/usr/bin"), NativePath("/usr/sbin"), NativePath("/bin"),
                                     NativePath("/sbin"), NativePath("/usr/games")}));
  for (const char* path : {"/usr/bin/nodapex", "/usr/sbin/nodapex", "/usr/games/nodapex"})
    EXPECT_TRUE(InSystemProgramDirectory(NativePath(path))) << path;
  for (const char* path : {"/usr/local/bin/nodapex", "/usr/binx/nodapex", "/home/nc/bin/nodapex",
                           "/usr/nodapex"})
    EXPECT_FALSE(InSystemProgramDirectory(NativePath(path))) << path;
}

TEST(Files, DeleteAndCurrentDirectory) {
  TempDir dir;
  WriteFile("TEMP.QA", "x");
  EXPECT_TRUE(DeleteFile(ResolveName("Temp.qa")));
  EXPECT_FALSE(Exists("TEMP.QA"));
  EXPECT_FALSE(DeleteFile(ResolveName("Temp.qa")));
  char buf[4096];
  EXPECT_EQ(CurrentDirectory(), Text(getcwd(buf, sizeof buf)));
}

TEST(Clock, TestsCanScriptTheDate) {
  SetDateTimeSource([] { return DateTime{2026, 3, 5, 9, 7, 3}; });
  DateTime dt = LocalDateTime();
  EXPECT_EQ(dt.year, 2026);
  EXPECT_EQ(dt.second, 3);
  SetDateTimeSource(nullptr);
  EXPECT_GE(LocalDateTime().year, 2024);
}

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t max) {
  WriteFile("in.txt", bytes);
  TextFileReader r;
  r.Open(ResolveName("in.txt"), "in.txt");
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line, max)) lines.push_back(line);
  r.Close();
  return lines;
}

// The line rule itself, with a Ctrl-Z and with every way a block can end, is
// the splitter's (tests/unit/text/lines_test.cpp); here it is read from files.
TEST(TextFileReader, LineEndsAndLongLines) {
  TempDir dir;
  using V = std::vector<std::string>;
  EXPECT_EQ(ReadAll("a\r\nbb\r\n", 80), (V{"a", "bb"}));
  EXPECT_EQ(ReadAll("a\nbb\n", 80), (V{"a", "bb"}));
  EXPECT_EQ(ReadAll("a\rbb\r", 80), (V{"a", "bb"}));
  EXPECT_EQ(ReadAll("a\r\n\r\nc", 80), (V{"a", "", "c"}));
  EXPECT_EQ(ReadAll("a\n\n", 80), (V{"a", ""}));
  EXPECT_EQ(ReadAll("", 80), V{});
  EXPECT_EQ(ReadAll("abc\r\n\x1a" "d\r\n", 80), (V{"abc", "\x1a" "d"}));
  EXPECT_EQ(ReadAll("abcdefgh\r\nxy\r\n", 3), (V{"abc", "xy"}));
  // A CR LF split across two reads is one line end, and a line longer than
  // a read is one line.
  EXPECT_EQ(ReadAll(std::string(4095, 'a') + "\r\nd", 5000), (V{std::string(4095, 'a'), "d"}));
  EXPECT_EQ(ReadAll(std::string(9000, 'b') + "\nc", 9000), (V{std::string(9000, 'b'), "c"}));
}

TEST(TextFileReader, MissingFileCanBeToleratedOrFatal) {
  TempDir dir;
  InputFile r;
  EXPECT_FALSE(r.TryOpen(ResolveName("absent.txt"), "absent.txt"));
  mkdir("adir", 0755);
  EXPECT_FALSE(r.TryOpen(ResolveName("adir"), "adir"));
  EXPECT_EXIT(
      {
        TextFileReader f;
        f.Open(ResolveName("absent.txt"), "absent.txt");
      },
      ::testing::ExitedWithCode(2),
      "^Runtime error 2 at open absent.txt\\.\nnodapex: absent.txt: No such file or directory\n$");
  // The cause is reported even when the name is spelt in another case.
  mkdir("Sub", 0755);
  mkdir("Sub/adir", 0755);
  EXPECT_EXIT(
      {
        TextFileReader f;
        f.Open(ResolveName("sub/ADIR"), "sub/ADIR");
      },
      ::testing::ExitedWithCode(5),
      "^Runtime error 5 at open sub/ADIR\\.\nnodapex: Sub/adir: Is a directory\n$");
}

TEST(OutputFile, WritesCrLfAndRenamesIntoPlace) {
  TempDir dir;
  WriteFile("smith.app", "old");
  chmod("smith.app", 0640);
  OutputFile f;
  f.Create("Smith.App");
  f.WriteLine("Dear Network Coordinator,");
  f.Write("raw\x01");
  EXPECT_EQ(ReadFile("smith.app"), "old");  // nothing visible before the close
  f.Close();
  EXPECT_EQ(ListDir("."), "smith.app");  // the other-case name was replaced
  EXPECT_EQ(ReadFile("smith.app"), "Dear Network Coordinator,\r\nraw\x01");
  struct stat st;
  stat("smith.app", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(OutputFile, ReplacesALinkRatherThanFollowingIt) {
  TempDir dir;
  WriteFile("target", "keep");
  ASSERT_EQ(symlink("target", "Smith.App"), 0);
  OutputFile f;
  f.Create("Smith.App");
  f.WriteLine("new");
  f.Close();
  EXPECT_EQ(ReadFile("target"), "keep");
  EXPECT_EQ(ReadFile("Smith.App"), "new\r\n");
}

TEST(OutputFile, CloseAsNewNeverReplaces) {
  TempDir dir;
  WriteFile("2.MSG", "other");
  OutputFile f;
  f.Create("2.msg");
  f.Write("mine");
  EXPECT_FALSE(f.CloseAsNew(NativePath("."), "2.msg", "2.msg"));  // taken, in another case
  EXPECT_TRUE(f.CloseAsNew(NativePath("."), "3.msg", "3.msg"));
  EXPECT_EQ(ReadFile("2.MSG"), "other");
  EXPECT_EQ(ReadFile("3.msg"), "mine");
  EXPECT_EQ(ListDir("."), "2.MSG 3.msg");
}

TEST(OutputFile, CloseAsNewWithoutARefusingRenameOrHardLinks) {
  struct Case {
    const char* name;
    int renameat2Error;  // 0: the system's call
    int linkError;
  } const cases[] = {{"no hard links", 0, EPERM},
                     {"no refusing rename: a link", EINVAL, 0},
                     {"no refusing rename, no hard links", EINVAL, EPERM},
                     {"a kernel without the refusing rename", ENOSYS, EOPNOTSUPP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("2.MSG", "other");
    ResetSystemCalls();
    if (c.renameat2Error) FailSystemCall(SystemCall::renameat2, 1, c.renameat2Error, 0);
    if (c.linkError) FailSystemCall(SystemCall::link, 1, c.linkError, 0);
    OutputFile f;
    f.Create("2.msg");
    f.Write("mine");
    bool taken = f.CloseAsNew(NativePath("."), "2.msg", "2.msg");
    bool placed = f.CloseAsNew(NativePath("."), "3.msg", "3.msg");
    ResetSystemCalls();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(placed);
    EXPECT_EQ(ReadFile("2.MSG"), "other");
    EXPECT_EQ(ReadFile("3.msg"), "mine");
    EXPECT_EQ(ListDir("."), "2.MSG 3.msg");
  }
}

TEST(OutputFile, FailedCreateReportsPathNotFound) {
  TempDir dir;
  EXPECT_EXIT(
      {
        OutputFile f;
        f.Create("nodir/Smith.App");
      },
      ::testing::ExitedWithCode(3),
      "^Runtime error 3 at create nodir/Smith.App\\.\n"
      "nodapex: nodir/Smith.App: No such file or directory\n$");
}

// Root may write anywhere; the child of a death test that must meet the
// permissions runs as nobody instead.
void LoseRootRights() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
}

TEST(OutputFile, WhatCannotBeWrittenOverIsAccessDeniedAtCreate) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* target;
    bool keepsOld;  // Smith.App holds "old" and must still hold it
    const char* why;  // the second line of the report
  } const cases[] = {
      {"read-only directory", [] { mkdir("ro", 0555); }, "ro/Smith.App", false,
       "ro/Smith.App: Permission denied"},
      {"read-only file", [] { WriteFile("Smith.App", "old"); chmod("Smith.App", 0444); }, "smith.app",
       true, "Smith.App: Permission denied"},
      {"directory of that name", [] { mkdir("Smith.App", 0777); }, "Smith.App", false,
       "Smith.App: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    chmod(".", 0777);
    c.setUp();
    EXPECT_EXIT(
        {
          LoseRootRights();
          OutputFile f;
          f.Create(c.target);
        },
        ::testing::ExitedWithCode(5),
        std::string("^Runtime error 5 at create ") + c.target + "\\.\nnodapex: " + c.why + "\n$");
    if (c.keepsOld) {
      EXPECT_EQ(ReadFile("Smith.App"), "old");
    }
    EXPECT_EQ(ListDir(".").find(".Smith"), std::string::npos);  // no temporary file left
  }
}

// A file size limit makes writes fail as on a full disk.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit lim;
  lim.rlim_cur = lim.rlim_max = bytes;
  setrlimit(RLIMIT_FSIZE, &lim);
}

TEST(OutputFile, AFileWithoutAnyWriteBitIsReadOnlyForRootToo) {
  // Whoever runs this: root passes every permission check but this one.
  TempDir dir;
  WriteFile("Smith.App", "old");
  chmod("Smith.App", 0444);
  EXPECT_EXIT(
      {
        OutputFile f;
        f.Create("Smith.App");
      },
      ::testing::ExitedWithCode(5),
      "^Runtime error 5 at create Smith.App\\.\nnodapex: Smith.App: Permission denied\n$");
  EXPECT_EQ(ReadFile("Smith.App"), "old");
  EXPECT_EQ(ListDir("."), "Smith.App");
}

TEST(ReplaceFileContents, KeepsSetUserAndGroupIdBitsForAnOwnerWhoIsNotRoot) {
  // The kernel clears both bits when anyone but root writes the file, and a
  // change of owner does too: they must be set after both.
  for (mode_t mode : {04755, 02755, 06755}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    chmod(".", 0777);
    WriteFile("nodapex", "old program");
    if (geteuid() == 0) {
      ASSERT_EQ(chown("nodapex", 65534, 65534), 0);
    }
    ASSERT_EQ(chmod("nodapex", mode), 0);
    EXPECT_EXIT(
        {
          LoseRootRights();
          ReplaceFileContents(NativePath("nodapex"), "new program");
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    struct stat st;
    ASSERT_EQ(stat("nodapex", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(ReadFile("nodapex"), "new program");
  }
}

TEST(OutputFile, FullDiskLeavesOldFileAndNoPartialFile) {
  TempDir dir;
  WriteFile("Smith.App", "old");
  EXPECT_EXIT(
      {
        LimitFileSize(1000);
        OutputFile f;
        f.Create("Smith.App");
        for (int i = 0; i < 100; ++i) f.WriteLine(Text(std::string(200, 'x')));
        f.Close();
      },
      ::testing::ExitedWithCode(101),
      "^Runtime error 101 at write Smith.App\\.\nnodapex: Smith.App: File too large\n$");
  EXPECT_EQ(ReadFile("Smith.App"), "old");
  EXPECT_EQ(ListDir("."), "Smith.App");
}

TEST(OutputFile, EveryEndOfTheProgramRemovesUnfinishedFiles) {
  TempDir dir;
  // Quitting through the confirmation ends the program with a file still open.
  EXPECT_EXIT(
      {
        OutputFile f;
        f.Create("Temp.QA");
        f.WriteLine("Q: unfinished");
        EndProgram(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ListDir("."), "");
}

TEST(DosErrors, FromErrno) {
  EXPECT_EQ(DosErrorFromErrno(EMFILE, IoOp::Open, NativePath("x")), 4);
  EXPECT_EQ(DosErrorFromErrno(EACCES, IoOp::Create, NativePath("x")), 5);
  EXPECT_EQ(DosErrorFromErrno(EROFS, IoOp::Create, NativePath("x")), 150);
  EXPECT_EQ(DosErrorFromErrno(ENOSPC, IoOp::Write, NativePath("x")), 101);
  EXPECT_EQ(DosErrorFromErrno(EIO, IoOp::Read, NativePath("x")), 100);
  EXPECT_EQ(DosErrorFromErrno(ENOENT, IoOp::Open, NativePath("/tmp/absent")), 2);
  EXPECT_EQ(DosErrorFromErrno(ENOENT, IoOp::Open, NativePath("/absent-dir/absent")), 3);
}

}  // namespace
}  // namespace nodapex
