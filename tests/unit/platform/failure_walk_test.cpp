// Every system call a writer makes, failed in turn with each errno that
// matters: the application file, the answers file Temp.QA, the stored
// message and the patched executable. The calls come from the platform's
// table, so a call added there is walked too.
//
// Each run is a child process in a fresh directory. What every run must show:
// the documented report and exit status (or, for an interrupted call, the run
// as if nothing had happened; for a failed directory search, a run that goes
// on as if nothing matched), no temporary file left, the terminal restored
// before a report, and the file that was there before intact until the new
// one is in place, never half-written.
//
// The terminal is walked too: the real one on a pseudo-terminal of the
// test's own, each of its calls failed in turn, every run ending as it must
// with the terminal's modes as they were.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "child_on_terminal.h"
#include "config/write_settings.h"
#include "entry/run_questionnaire.h"
#include "output/write_application_file.h"
#include "output/peers/binkd.h"
#include "output/write_netmail_message.h"
#include "platform/program_end.h"
#include "platform/system_calls.h"
#include "program_state.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen/screen.h"
#include "screen/tty/tty_terminal.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::TempDir;
using testing::WriteFile;
using testing::WriteProgramLike;

constexpr char kNone[] = "<none>";

// The bytes of a file, or kNone; read at once, as the executable's copy is
// read some hundred times.
std::string ReadOrNone(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kNone;
  std::string bytes;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// A call the file system does not have: it always fails with `err`.
struct Missing {
  SystemCall call;
  int err;
};

// One writer: the files a directory holds before it runs, the run itself
// (in the child: the program's state and the procedure), and what it leaves.
struct Writer {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> run;
  // The files the writer writes, as they are after a run.
  std::function<std::string()> state;
  // A state as far as its file's bytes go; where the name does not matter.
  std::function<std::string(const std::string&)> whole = [](const std::string& s) { return s; };
  // The directories where a temporary file of the writer would stay behind.
  std::vector<std::string> dirs = {"."};
  // The same directory as `prepare` makes it, with what makes a run write a
  // file that is whole but other (no answers file: none copied in).
  std::function<void()> otherPrepare = nullptr;
  // States, besides the one before the run, that a failure before the new
  // file is in place may leave (the old answers are removed at once).
  std::set<std::string> alsoBefore = {};
  // A report without a second line that a failure may end with.
  std::string plainReport = "";
  // Calls whose failure lets the run go on without writing anything.
  std::set<SystemCall> writesNothingWithout = {};
  // The calls made before the first of this kind read a file the program can
  // do without (another program's configuration): failed, the run goes on,
  // writing what it writes with that file or as if it were not there.
  std::optional<SystemCall> optionalReadsUntil = std::nullopt;
  // What the file system of the run lacks; these calls are not walked.
  std::vector<Missing> missing = {};
};

// `s` with the directory of the run, which differs from run to run, as
// "<here>".
std::string WithoutHere(std::string s) {
  char cwd[PATH_MAX];
  std::string here = getcwd(cwd, sizeof cwd) ? cwd : "?";
  for (std::size_t at = s.find(here); at != std::string::npos; at = s.find(here, at))
    s.replace(at, here.size(), "<here>");
  return s;
}

// A scripted terminal of the run's own, with `keys` typed.
void UseScriptedTerminal(const std::string& keys = "") {
  static ScriptedTerminal term;
  term = ScriptedTerminal();
  term.Type(keys);
  SetTerminal(&term);
}

// The applicant's message to the NC 1:482/0, stored in `netmailDir`.
void MessageToTheNc(const char* netmailDir) {
  NodeApplication& a = application;
  testing::ApplicantOfDallas();
  a.netmailDir = netmailDir;
  a.sentTo = "1:482/0";
  a.ncAddress = "1 482 0";
  a.sentVia = "1:482/999";
  a.nodeNumber = "1 482 999";
  WriteNetmailMessage();
}

// The messages of the netmail directory: the two there before, and the new
// one by its name.
std::string NetmailState() {
  std::string s = "1.msg " + ReadOrNone("netmail/1.msg") + "\n5.msg " + ReadOrNone("netmail/5.msg");
  std::string listed = ListDir("netmail");
  std::size_t from = 0;
  while (from < listed.size()) {
    std::size_t blank = listed.find(' ', from);
    std::string name = listed.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    from = blank == std::string::npos ? listed.size() : blank + 1;
    if (name != "1.msg" && name != "5.msg" && name[0] != '.')
      s += "\nnew " + name + " " + ReadOrNone("netmail/" + name);
  }
  // The attached file's path holds the directory of the run.
  return WithoutHere(std::move(s));
}

// The message's bytes, whatever number it got.
std::string WithoutNumbers(const std::string& state) {
  return std::regex_replace(state, std::regex("\nnew [0-9]+\\.msg "), "\nnew ");
}

const Writer kApplicationFile = {
    .name = "the application file",
    .prepare =
        [] {
          WriteFile("Smith.App", "the application of an earlier run\r\n");
          WriteFile("Temp.QA", "Q: Why? \r\nA:Because\r\n");
        },
    .run =
        [] {
          UseScriptedTerminal("N");  // the netmail offer declined
          testing::ApplicantOfDallas();
          WriteApplicationFile();
        },
    .state = [] { return ReadOrNone("Smith.App"); },
    .otherPrepare = [] { WriteFile("Smith.App", "the application of an earlier run\r\n"); },
};

const Writer kAnswersFile = {
    .name = "the answers file",
    .prepare =
        [] {
          WriteFile("Nodapex.ext", "Do you run a BBS?\r\nHours online?\r\n");
          WriteFile("Temp.QA", "Q: answers of an earlier run \r\nA:old\r\n");
        },
    .run =
        [] {
          UseScriptedTerminal("Yes\r24\r");
          RunQuestionnaire();
        },
    .state = [] { return ReadOrNone("Temp.QA"); },
    .alsoBefore = {kNone},
};

const Writer kMessage = {
    .name = "the message",
    .prepare =
        [] {
          WriteFile("Smith.App", "the application");
          mkdir("netmail", 0755);
          WriteFile("netmail/1.msg", "first");
          WriteFile("netmail/5.msg", "fifth");
        },
    .run =
        [] {
          UseScriptedTerminal();
          MessageToTheNc("netmail/");
        },
    .state = NetmailState,
    .whole = WithoutNumbers,
    .dirs = {".", "netmail"},
    // Without the current directory there is no path to attach: no message
    // is written, and the screen says so.
    .writesNothingWithout = {SystemCall::getcwd},
};

// The message where no rename refuses to replace (NFS, older kernels): put
// in place by a link, and the temporary name removed after it.
Writer MessageWithoutARefusingRename() {
  Writer w = kMessage;
  w.name = "the message, without a rename that refuses to replace";
  w.missing = {{SystemCall::renameat2, EINVAL}};
  return w;
}

// And without hard links either (FAT, some network mounts): the name claimed
// by an exclusive create, then the message renamed over it.
Writer MessageWithoutHardLinks() {
  Writer w = kMessage;
  w.name = "the message, without hard links";
  w.missing = {{SystemCall::renameat2, ENOSYS}, {SystemCall::link, EPERM}};
  return w;
}

// The NC's flow file in binkd's outbound, and each file it lists: binkd
// sees the flow file as it was, or with the packet and the copy, both whole.
std::string OutboundState() {
  std::string flow = ReadOrNone("outb/01e20000.flo");
  std::string s = "flow " + flow;
  std::size_t from = 0;
  while (flow != kNone && from < flow.size()) {
    std::size_t end = flow.find('\n', from);
    std::string line = flow.substr(from + 1, end - from - 1);
    s += "\n" + line + " " + ReadOrNone(line);
    from = end == std::string::npos ? flow.size() : end + 1;
  }
  return WithoutHere(std::move(s));
}

const Writer kBinkdOutbound = {
    .name = "the packet in binkd's outbound",
    .prepare =
        [] {
          WriteFile("Smith.App", "the application");
          mkdir("outb", 0755);
          WriteFile("outb/01e20000.flo", "^/srv/ftn/files/Other.txt\n");
          WriteFile("binkd.cfg", "domain fidonet " + testing::WorkingDirectory() +
                                     "/outb 1\naddress 1:482/999\nnode 1:482/0 nc\n");
        },
    .run =
        [] {
          UseScriptedTerminal();
          SetBinkdConfigPlaces({testing::WorkingDirectory() + "/binkd.cfg"});
          MessageToTheNc("outb/");
        },
    .state = OutboundState,
    .dirs = {".", "outb", "outb/nodapex"},
    // An outbound whose real path cannot be told is none of binkd's: the
    // message is stored as N.msg.
    .writesNothingWithout = {SystemCall::realpath},
    // binkd's configuration is read before the outbound's real path is
    // looked for; one that cannot be read is passed over in the same way.
    .optionalReadsUntil = SystemCall::realpath,
};

const Writer kExecutable = {
    .name = "the patched executable",
    .prepare =
        [] {
          WriteProgramLike("nodapex", SettingsBlock{"Nodapex v3.26", false, "", "999"});
        },
    .run =
        [] {
          setenv("PATH", "", 1);
          settings.networkName = "Metro Net";
          WriteSettings();
        },
    .state = [] { return ReadOrNone("nodapex"); },
    // A copy that cannot be opened is passed over, as another program of
    // that name is; with none left, there is none to change.
    .plainReport = "Runtime error 2 at open nodapex.\n",
};

struct Fault {
  SystemCall call;
  unsigned nth;
  int err;
};

struct Run {
  int status = -1;     // the exit code, or 128 + a signal
  std::string report;  // standard error
  std::string state;   // Writer::state afterwards
  std::string left;    // hidden names left in the writer's directories
  std::vector<std::pair<SystemCall, unsigned>> calls;  // when recorded: every call, in order
};

std::vector<std::pair<SystemCall, unsigned>> recorded;

void Record(SystemCall call, unsigned nth) { recorded.emplace_back(call, nth); }

std::string ReadToEnd(int fd) {
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) all.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return all;
}

// Runs the writer in a child process in a fresh directory, failing one call
// or (with `record`) noting every call.
Run RunWriter(const Writer& w, const Fault* fault, bool record, bool otherDirectory = false) {
  TempDir dir;
  (otherDirectory ? w.otherPrepare : w.prepare)();
  int err[2], calls[2];
  if (pipe(err) != 0 || pipe(calls) != 0) std::abort();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(err[0]);
    close(calls[0]);
    dup2(err[1], 2);
    std::setlocale(LC_ALL, "C");
    testing::ResetProgramState();
    ResetSystemCalls();
    // What the disk does with a flush is not walked here, only what the
    // program does with its failure: a flush that reaches no disk keeps the
    // hundreds of runs fast.
    SystemCalls().fsync = [](int) { return 0; };
    SetEndProgramHandler(nullptr);
    SetTerminalRestorer(testing::SayTerminalRestored);
    for (const Missing& m : w.missing) FailSystemCall(m.call, 1, m.err, 0);
    if (record) SetSystemCallObserver(Record);
    if (fault) FailSystemCall(fault->call, fault->nth, fault->err);
    w.run();
    SetSystemCallObserver(nullptr);
    close(2);  // the parent reads the report to its end before the calls
    for (const auto& [call, nth] : recorded) {
      int pair[2] = {static_cast<int>(call), static_cast<int>(nth)};
      if (write(calls[1], pair, sizeof pair) != sizeof pair) _exit(98);
    }
    _exit(0);
  }
  close(err[1]);
  close(calls[1]);
  Run r;
  r.report = ReadToEnd(err[0]);
  std::string bytes = ReadToEnd(calls[0]);
  for (std::size_t at = 0; at + 2 * sizeof(int) <= bytes.size(); at += 2 * sizeof(int)) {
    int pair[2];
    std::memcpy(pair, bytes.data() + at, sizeof pair);
    r.calls.emplace_back(static_cast<SystemCall>(pair[0]), static_cast<unsigned>(pair[1]));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.state = w.state();
  for (const std::string& d : w.dirs) {
    std::string listed = " " + ListDir(d);
    for (std::size_t at = listed.find(" ."); at != std::string::npos; at = listed.find(" .", at + 1))
      r.left += d + "/" + listed.substr(at + 1, listed.find(' ', at + 1) - at - 1) + " ";
  }
  return r;
}

// A state for a failure message: control bytes shown as escapes.
std::string Shown(const std::string& state) {
  std::string out;
  for (unsigned char c : state) {
    if (c == '\n' || (c >= 32 && c < 127)) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

bool Interruptible(SystemCall call) {
  switch (call) {
    case SystemCall::open:
    case SystemCall::mkostemp:
    case SystemCall::read:
    case SystemCall::write:
    case SystemCall::close:
    case SystemCall::opendir:
      return true;
    default:
      return false;
  }
}

// The errnos each call is failed with.
std::vector<int> ErrnosFor(SystemCall call) {
  std::vector<int> errs = {EIO, ENOSPC, EDQUOT, EACCES, EROFS};
  if (call == SystemCall::fchmod || call == SystemCall::fchown) errs.push_back(EPERM);
  if (Interruptible(call)) errs.push_back(EINTR);
  return errs;
}

// What a failed call must lead to.
enum class Expect {
  kAsIfNothingHappened,  // retried, or a failure that only says the file system lacks something
  kNoMatch,              // a directory search: the run goes on as if nothing matched
  kReport,               // the run ends with the report
  kEither,               // the run goes on or ends with the report, each as it must
};

Expect ExpectedOf(SystemCall call, int err) {
  if (err == EINTR) return Expect::kAsIfNothingHappened;
  if ((call == SystemCall::fchmod || call == SystemCall::fchown) && err == EPERM)
    return Expect::kAsIfNothingHappened;
  // The file system cannot flush this file: nothing to do about it.
  if (call == SystemCall::fsync && err == EROFS) return Expect::kAsIfNothingHappened;
  switch (call) {
    case SystemCall::opendir:
    case SystemCall::readdir:
      return Expect::kNoMatch;
    case SystemCall::mkostemp:
    case SystemCall::read:
    case SystemCall::write:
    case SystemCall::fsync:
    case SystemCall::close:
    case SystemCall::fchmod:
    case SystemCall::fchown:
    case SystemCall::rename:
    case SystemCall::renameat2:
    case SystemCall::link:
      return Expect::kReport;
    default:
      return Expect::kEither;
  }
}

// The DOS error number the report must give.
int DosNumberOf(int err, const std::string& verb) {
  switch (err) {
    case EACCES:
    case EPERM:
      return 5;
    case EROFS:
      return 150;
    case ENOSPC:
    case EDQUOT:
      return 101;
    default:
      return verb == "open" || verb == "read" ? 100 : 101;
  }
}

// A hidden name beside the file, as the temporary files are named.
bool IsTemporaryName(const std::string& name) {
  std::string base = name.substr(name.rfind('/') + 1);
  return base.size() > 2 && base[0] == '.' && base != "..";
}

void CheckReport(const Writer& w, const Run& r, int err) {
  if (!w.plainReport.empty() && r.report == "terminal restored\n" + w.plainReport) return;
  std::smatch m;
  static const std::regex kReport(
      "terminal restored\nRuntime error ([0-9]+) at (open|create|read|write|close) (.+)\\.\n"
      "nodapex: (.+): (.+)\n");
  ASSERT_TRUE(std::regex_match(r.report, m, kReport)) << r.report;
  EXPECT_EQ(r.status, std::stoi(m[1]));
  EXPECT_EQ(r.status, DosNumberOf(err, m[2])) << r.report;
  EXPECT_EQ(m[5], std::strerror(err));
  EXPECT_FALSE(IsTemporaryName(m[3])) << r.report;
  EXPECT_FALSE(IsTemporaryName(m[4])) << r.report;
}

void Walk(const Writer& w) {
  Run clean = RunWriter(w, nullptr, true);
  ASSERT_EQ(clean.status, 0) << clean.report;
  ASSERT_EQ(clean.report, "");
  ASSERT_EQ(clean.left, "");
  ASSERT_FALSE(clean.calls.empty());
  const std::string before = [&] {
    TempDir dir;
    w.prepare();
    return w.state();
  }();
  ASSERT_NE(clean.state, before);
  std::set<std::string> whole = {w.whole(clean.state)};
  if (w.otherPrepare) whole.insert(w.whole(RunWriter(w, nullptr, false, true).state));
  std::size_t optionalEnd = 0;
  while (w.optionalReadsUntil && optionalEnd < clean.calls.size() &&
         clean.calls[optionalEnd].first != *w.optionalReadsUntil)
    ++optionalEnd;
  // The new file is in place once the last rename or link of the run is made.
  std::size_t placed = 0;
  for (std::size_t i = 0; i < clean.calls.size(); ++i) {
    SystemCall c = clean.calls[i].first;
    if (c == SystemCall::rename || c == SystemCall::renameat2 || c == SystemCall::link) placed = i;
  }

  for (std::size_t i = 0; i < clean.calls.size(); ++i) {
    const auto [call, nth] = clean.calls[i];
    bool lacking = false;
    for (const Missing& m : w.missing) lacking = lacking || m.call == call;
    if (lacking) continue;
    for (int err : ErrnosFor(call)) {
      SCOPED_TRACE(std::string(w.name) + ": call " + std::to_string(nth) + " of " +
                   SystemCallName(call) + " fails with " + std::strerror(err));
      Fault fault{call, nth, err};
      Run r = RunWriter(w, &fault, false);
      EXPECT_EQ(r.left, "") << "a temporary file stayed behind";
      Expect expect = ExpectedOf(call, err);
      // A search that found nothing where something had to be found.
      if (expect == Expect::kNoMatch && !w.plainReport.empty() &&
          r.report == "terminal restored\n" + w.plainReport) {
        EXPECT_EQ(r.status, std::stoi(w.plainReport.substr(14)));
        EXPECT_EQ(r.state, before);
        continue;
      }
      if (r.status == 0 && i < optionalEnd) {
        EXPECT_EQ(r.report, "");
        EXPECT_TRUE(r.state == clean.state || r.state == before) << Shown(r.state);
        continue;
      }
      if (r.status == 0) {
        EXPECT_NE(expect, Expect::kReport) << "the failure went unseen";
        EXPECT_EQ(r.report, "");
        if (expect == Expect::kAsIfNothingHappened) {
          EXPECT_TRUE(r.state == clean.state) << Shown(r.state) << "\nand without the failure:\n"
                                              << Shown(clean.state);
        } else if (!(w.writesNothingWithout.count(call) && r.state == before)) {
          EXPECT_TRUE(whole.count(w.whole(r.state))) << "not a whole file:\n" << Shown(r.state);
        }
        continue;
      }
      EXPECT_NE(expect, Expect::kAsIfNothingHappened) << r.report;
      EXPECT_NE(expect, Expect::kNoMatch) << r.report;
      CheckReport(w, r, err);
      if (i <= placed)
        EXPECT_TRUE(r.state == before || w.alsoBefore.count(r.state)) << Shown(r.state);
      else
        EXPECT_TRUE(r.state == clean.state) << "the new file in place is not whole:\n" << Shown(r.state);
    }
  }
}

TEST(FailureWalk, TheApplicationFile) { Walk(kApplicationFile); }
TEST(FailureWalk, TheAnswersFile) { Walk(kAnswersFile); }
TEST(FailureWalk, TheMessage) { Walk(kMessage); }
TEST(FailureWalk, ThePatchedExecutable) { Walk(kExecutable); }
TEST(FailureWalk, ThePacketInBinkdsOutbound) { Walk(kBinkdOutbound); }
TEST(FailureWalk, TheMessageWithoutARefusingRename) { Walk(MessageWithoutARefusingRename()); }
TEST(FailureWalk, TheMessageWithoutHardLinks) { Walk(MessageWithoutHardLinks()); }

// ---- The terminal ----

// The real terminal in a child, on a pseudo-terminal of the parent's: it
// takes the terminal, asks what the terminal repeats (the parent answers,
// behind a key typed meanwhile), shows a screen, reads that key, drops what
// else was typed and gives the terminal back.
struct TerminalRun {
  int status = -1;
  std::string report;     // standard error
  std::string shown;      // what the child wrote to the terminal
  bool modesBack = false; // the terminal's modes afterwards are those before
  std::vector<std::pair<SystemCall, unsigned>> calls;  // when recorded: every call, in order
};

// Where the terminal shows that it was taken: its alternate screen.
constexpr char kTaken[] = "\x1b[?1049h";

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

[[noreturn]] void RunTheTerminal(const Fault* fault, bool record) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const char* name : {"TMUX", "STY", "ESCDELAY"}) unsetenv(name);
  ResetSystemCalls();
  SetEndProgramHandler(nullptr);
  if (record) SetSystemCallObserver(Record);
  if (fault) FailSystemCall(fault->call, fault->nth, fault->err);
  {
    std::unique_ptr<Terminal> term = OpenTerminal();
    Grid grid;
    grid.Put(10, 5, 'N', Attr(14, 1));
    term->Show(grid);
    term->Poll(-1);
    term->FlushInput();
    term->Restore();
  }
  SetSystemCallObserver(nullptr);
  close(2);  // the parent reads the report to its end before the calls
  for (const auto& [call, nth] : recorded) {
    int pair[2] = {static_cast<int>(call), static_cast<int>(nth)};
    if (write(3, pair, sizeof pair) != sizeof pair) _exit(98);
  }
  _exit(0);
}

// Answers what the terminal was asked in the output since `from`, as a
// terminal that does not repeat characters answers (the cursor one column
// on), at once, behind the key typed while it asked, all in one write: the
// terminal reads them in one read, whatever the timing, so every run makes
// the reads the recorded one made.
void Answer(int master, const std::string& shown, std::size_t& from, bool& typed) {
  struct Request {
    const char* asked;
    const char* answer;
  };
  static constexpr Request kRequests[] = {{"\x1b[6n", "\x1b[2;2R"}, {"\x1b[>c", "\x1b[>1;10;0c"}};
  std::string answers;
  while (true) {
    std::size_t first = std::string::npos;
    const Request* request = nullptr;
    for (const Request& q : kRequests)
      if (std::size_t at = shown.find(q.asked, from); at < first) {
        first = at;
        request = &q;
      }
    if (request == nullptr) break;
    from = first + std::strlen(request->asked);
    answers += request->answer;
  }
  if (answers.empty()) return;
  if (!typed) answers = "x" + answers;
  typed = true;
  if (write(master, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size())) std::abort();
}

// Reads the terminal's output and the report until the child ends,
// answering what the terminal is asked; false when the child has not ended
// within the bound.
bool ReadUntilTheEnd(int master, int err, TerminalRun& r) {
  constexpr int kBoundMs = 10000;
  char buf[4096];
  std::size_t answered = 0;
  bool typed = false;
  while (true) {
    struct pollfd fds[2] = {{master, POLLIN, 0}, {err, POLLIN, 0}};
    if (poll(fds, 2, kBoundMs) <= 0) return false;
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) r.shown.append(buf, static_cast<std::size_t>(n));
      Answer(master, r.shown, answered, typed);
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      ssize_t n = read(err, buf, sizeof buf);
      if (n > 0) r.report.append(buf, static_cast<std::size_t>(n));
      if (n == 0) break;
    }
  }
  // What the child wrote before it ended.
  struct pollfd rest = {master, POLLIN, 0};
  while (poll(&rest, 1, 0) > 0 && (rest.revents & POLLIN)) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    r.shown.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

TerminalRun RunTerminal(const Fault* fault, bool record) {
  testing::ChildOnTerminal child =
      testing::StartOnTerminal(80, 25, [fault, record] { RunTheTerminal(fault, record); });
  if (child.pid < 0) std::abort();
  TerminalRun r;
  if (!ReadUntilTheEnd(child.master, child.err, r)) {
    kill(child.pid, SIGKILL);
    ADD_FAILURE() << "the terminal's run did not end; it showed:\n" << Shown(r.shown);
  }
  close(child.err);
  std::string bytes = ReadToEnd(child.fd3);
  for (std::size_t at = 0; at + 2 * sizeof(int) <= bytes.size(); at += 2 * sizeof(int)) {
    int pair[2];
    std::memcpy(pair, bytes.data() + at, sizeof pair);
    r.calls.emplace_back(static_cast<SystemCall>(pair[0]), static_cast<unsigned>(pair[1]));
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  termios after{};
  r.modesBack = tcgetattr(child.slave, &after) == 0 && SameModes(child.modesBefore, after);
  close(child.master);
  close(child.slave);
  return r;
}

// How a run with a failed call of the terminal must end.
enum class TerminalEnd {
  kAsIfNothingHappened,  // retried: the same run, the same bytes shown
  kGoesOn,               // the run goes on without what the call gives
  kRefused,              // the terminal refused before it was taken: exit code 1 and a line
  kHangUp,               // the terminal went away: ended as a hang-up
  kModesNotBack,         // the run ends as it would, its modes left, and the user is told
};

// Where in the run a call comes.
enum class Phase { kTaking, kRunning, kGivingBack };

TerminalEnd ExpectedOfTerminal(SystemCall call, int err, Phase phase) {
  if (err == EINTR || err == EAGAIN) return TerminalEnd::kAsIfNothingHappened;
  switch (call) {
    case SystemCall::tcsetattr:
      return phase == Phase::kGivingBack ? TerminalEnd::kModesNotBack : TerminalEnd::kRefused;
    case SystemCall::write:
      return phase == Phase::kGivingBack ? TerminalEnd::kGoesOn : TerminalEnd::kHangUp;
    case SystemCall::ioctl:    // the size the description gives
    case SystemCall::tcflush:  // the keys typed ahead stay
      return TerminalEnd::kGoesOn;
    case SystemCall::poll:
    case SystemCall::read:
      return TerminalEnd::kHangUp;
    default:
      return TerminalEnd::kRefused;  // the modes are not known: tcgetattr
  }
}

// The errnos each of the terminal's calls is failed with.
std::vector<int> TerminalErrnosFor(SystemCall call) {
  switch (call) {
    case SystemCall::read:
    case SystemCall::write: return {EIO, EINTR, EAGAIN};
    case SystemCall::poll: return {ENOMEM, EINTR};
    case SystemCall::ioctl: return {ENOTTY, EINVAL};
    case SystemCall::tcgetattr: return {EIO, ENOTTY};
    case SystemCall::tcsetattr: return {EIO, EINTR};
    default: return {EIO};
  }
}

void CheckTerminalEnd(TerminalEnd expect, const TerminalRun& r, const TerminalRun& clean, int err) {
  switch (expect) {
    case TerminalEnd::kAsIfNothingHappened:
      EXPECT_EQ(r.status, 0) << r.report;
      EXPECT_EQ(r.report, "");
      EXPECT_TRUE(r.shown == clean.shown) << Shown(r.shown) << "\nand without the failure:\n"
                                          << Shown(clean.shown);
      EXPECT_TRUE(r.modesBack);
      return;
    case TerminalEnd::kGoesOn:
      EXPECT_EQ(r.status, 0) << r.report;
      EXPECT_EQ(r.report, "");
      EXPECT_TRUE(r.modesBack);
      return;
    case TerminalEnd::kRefused:
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.report,
                std::string("nodapex: cannot set the terminal's modes: ") + std::strerror(err) + "\n");
      EXPECT_EQ(r.shown.find(kTaken), std::string::npos) << Shown(r.shown);
      EXPECT_TRUE(r.modesBack);
      return;
    case TerminalEnd::kHangUp:
      EXPECT_EQ(r.status, 128 + SIGHUP) << r.report;
      EXPECT_EQ(r.report, "");
      EXPECT_TRUE(r.modesBack);
      return;
    case TerminalEnd::kModesNotBack:
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.report,
                std::string("nodapex: cannot set the terminal's modes back: ") + std::strerror(err) + "\n");
      EXPECT_FALSE(r.modesBack);
      return;
  }
}

TEST(FailureWalk, TheTerminal) {
  TerminalRun clean = RunTerminal(nullptr, true);
  ASSERT_EQ(clean.status, 0) << clean.report;
  ASSERT_EQ(clean.report, "");
  ASSERT_TRUE(clean.modesBack);
  ASSERT_NE(clean.shown.find(kTaken), std::string::npos) << Shown(clean.shown);
  // The run makes each of the terminal's calls; the first write shows the
  // screen, and after the typed keys are dropped the terminal is given back.
  std::size_t firstWrite = clean.calls.size(), dropped = clean.calls.size();
  for (std::size_t i = 0; i < clean.calls.size(); ++i) {
    if (clean.calls[i].first == SystemCall::write && firstWrite == clean.calls.size()) firstWrite = i;
    if (clean.calls[i].first == SystemCall::tcflush) dropped = i;
  }
  for (SystemCall call : {SystemCall::tcgetattr, SystemCall::tcsetattr, SystemCall::ioctl, SystemCall::write,
                          SystemCall::poll, SystemCall::read, SystemCall::tcflush}) {
    bool made = false;
    for (const auto& c : clean.calls) made = made || c.first == call;
    EXPECT_TRUE(made) << SystemCallName(call) << " was not made";
  }

  for (std::size_t i = 0; i < clean.calls.size(); ++i) {
    const auto [call, nth] = clean.calls[i];
    Phase phase = i < firstWrite ? Phase::kTaking : i > dropped ? Phase::kGivingBack : Phase::kRunning;
    for (int err : TerminalErrnosFor(call)) {
      SCOPED_TRACE(std::string("call ") + std::to_string(nth) + " of " + SystemCallName(call) +
                   " fails with " + std::strerror(err));
      Fault fault{call, nth, err};
      CheckTerminalEnd(ExpectedOfTerminal(call, err, phase), RunTerminal(&fault, false), clean, err);
    }
  }
}

}  // namespace
}  // namespace nodapex
