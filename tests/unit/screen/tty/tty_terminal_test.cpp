// The real terminal in a child, on a pseudo-terminal whose other end the
// test plays: what the terminal is asked at start, how its answers and the
// keys typed meanwhile are read, and what the painter and the mouse make of
// the answers. And the terminal's description refused before anything is
// written, with the cause the program can find.

#include "screen/tty/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "platform/system_calls.h"
#include "screen/grid.h"
#include "child_on_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ChildOnTerminal;
using testing::StartOnTerminal;
using testing::TempDir;

constexpr int kBoundMs = 10000;  // the most a run may take
constexpr char kLine[] = "\xE2\x94\x80";  // U+2500, the frame's line, as UTF-8

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\E";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Once the terminal's output holds `awaited` (after what the step before
// awaited), the test types `typed`.
struct Step {
  std::string awaited;
  std::string typed;
};

struct TerminalRun {
  std::string shown;          // all the terminal was sent
  std::vector<KeyCode> keys;  // the keys the program read, in order
  std::string report;         // standard error
  int status = -1;
};

// The child: the terminal taken, a row of "─" and "x" shown, the keys read
// until "q", each written to descriptor 3.
[[noreturn]] void RunTheTerminal(const char* lang) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", lang, 1);
  unsetenv("ESCDELAY");
  ResetSystemCalls();
  SetEndProgramHandler(nullptr);
  {
    std::unique_ptr<Terminal> term = OpenTerminal();
    Grid grid;
    for (int col = 1; col <= 10; ++col) grid.Put(col, 5, 196, Attr(15, 1));   // ─
    for (int col = 11; col <= 20; ++col) grid.Put(col, 5, 'x', Attr(15, 1));
    term->Show(grid);
    while (true) {
      InputEvent ev = term->Poll(-1);
      if (write(3, &ev.key, sizeof ev.key) != sizeof ev.key) _exit(98);
      if (ev.key == 'q') break;
    }
    term->Restore();
  }
  _exit(0);
}

TerminalRun RunTerminal(const char* lang, const std::vector<Step>& steps) {
  TerminalRun r;
  ChildOnTerminal child = StartOnTerminal(80, 25, [lang] { RunTheTerminal(lang); });
  if (child.pid < 0) return r;
  close(child.slave);
  std::size_t step = 0, searched = 0;
  std::string keyBytes;
  char buf[4096];
  bool ended = false;
  while (!ended) {
    while (step < steps.size()) {
      std::size_t at = r.shown.find(steps[step].awaited, searched);
      if (at == std::string::npos) break;
      searched = at + steps[step].awaited.size();
      const std::string& typed = steps[step].typed;
      if (write(child.master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) std::abort();
      ++step;
    }
    struct pollfd fds[3] = {{child.master, POLLIN, 0}, {child.err, POLLIN, 0}, {child.fd3, POLLIN, 0}};
    if (poll(fds, 3, kBoundMs) <= 0) {
      kill(child.pid, SIGKILL);
      ADD_FAILURE() << "the terminal's run did not end; it was sent:\n" << Printable(r.shown);
      break;
    }
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(child.master, buf, sizeof buf);
      if (n > 0) r.shown.append(buf, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      ssize_t n = read(child.err, buf, sizeof buf);
      if (n > 0) r.report.append(buf, static_cast<std::size_t>(n));
    }
    if (fds[2].revents & (POLLIN | POLLHUP)) {
      ssize_t n = read(child.fd3, buf, sizeof buf);
      if (n > 0) keyBytes.append(buf, static_cast<std::size_t>(n));
      ended = n == 0;
    }
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (std::size_t at = 0; at + sizeof(KeyCode) <= keyBytes.size(); at += sizeof(KeyCode)) {
    KeyCode key;
    std::memcpy(&key, keyBytes.data() + at, sizeof key);
    r.keys.push_back(key);
  }
  for (int fd : {child.master, child.err, child.fd3}) close(fd);
  return r;
}

// What comes after the probe's last request: the screens.
std::string Painted(const TerminalRun& r) {
  std::size_t probe = r.shown.rfind("\x1b[6n");
  return probe == std::string::npos ? r.shown : r.shown.substr(probe + 4);
}

constexpr char kAsked[] = "\x1b[>c\x1b[2;1HA\x1b[2b\x1b[6n";
constexpr char kAskedUtf8[] = "\x1b[2;1H\xE2\x94\x80\x1b[2b\x1b[6n";
constexpr char kFirstPaint[] = "\x1b[1;25r";  // the whole screen scrolls: the first paint begins
constexpr char kMouseOn[] = "\x1b[?1006;1000h";

TEST(TtyTerminal, ThePainterRepeatsWhatTheAnswersProveAndTheMouseFollowsTheTerminal) {
  struct Case {
    const char* name;
    std::string answers;
    bool oneByteRepeated, utf8Repeated, mouse;
  } const cases[] = {
      {"a terminal that repeats both (xterm, libvterm)", "\x1b[>0;100;0c\x1b[2;4R\x1b[2;4R", true, true, true},
      {"tmux: only after a character of one byte", "\x1b[>84;0;0c\x1b[2;4R\x1b[2;2R", true, false, true},
      {"GNU screen: never, and Escape held while the mouse reports",
       "\x1b[>83;40900;0c\x1b[2;2R\x1b[2;2R", false, false, false},
      {"no device attributes (the Linux console answers only positions)", "\x1b[2;4R\x1b[2;4R", true, true, true},
      {"answers that do not fit: another row, a column too far", "\x1b[3;4R\x1b[2;5R", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun r = RunTerminal("C.UTF-8", {{kAskedUtf8, c.answers}, {kFirstPaint, "q"}});
    ASSERT_EQ(r.status, 0) << r.report;
    // Asked in the alternate screen, the device attributes first.
    std::size_t asked = r.shown.find(std::string(kAsked) + kAskedUtf8);
    ASSERT_NE(asked, std::string::npos) << Printable(r.shown);
    EXPECT_LT(r.shown.find("\x1b[?1049h"), asked);
    const std::string painted = Painted(r);
    EXPECT_EQ(painted.find("x\x1b[9b") != std::string::npos, c.oneByteRepeated) << Printable(painted);
    EXPECT_EQ(painted.find(std::string(kLine) + "\x1b[9b") != std::string::npos, c.utf8Repeated)
        << Printable(painted);
    // Whatever is not repeated is written out.
    if (!c.oneByteRepeated) {
      EXPECT_NE(painted.find("xxxxxxxxxx"), std::string::npos) << Printable(painted);
    }
    EXPECT_EQ(painted.find(kMouseOn) != std::string::npos, c.mouse) << Printable(painted);
    EXPECT_EQ(r.shown.find(kMouseOn) > asked, true);
    EXPECT_EQ(r.keys, std::vector<KeyCode>{'q'});
  }
}

TEST(TtyTerminal, WithoutUnicodeOnlyACharacterOfOneByteIsTried) {
  TerminalRun r = RunTerminal("C", {{"\x1b[6n", "\x1b[>0;100;0c\x1b[2;4R"}, {kFirstPaint, "q"}});
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_NE(r.shown.find(kAsked), std::string::npos) << Printable(r.shown);
  EXPECT_EQ(r.shown.find(kLine), std::string::npos) << Printable(r.shown);
  EXPECT_NE(Painted(r).find("x\x1b[9b"), std::string::npos) << Printable(Painted(r));
  EXPECT_EQ(r.keys, std::vector<KeyCode>{'q'});
}

TEST(TtyTerminal, KeysTypedWhileTheAnswersComeAreKeptInOrder) {
  // Shift-F3 is "CSI 1;2R", a position report on row 1, where the probe
  // never asks: a key. After the answers, a report nobody asked for is a key too.
  TerminalRun r = RunTerminal("C.UTF-8", {{"\x1b[6n", "a\x1b[>84;0;0c"},
                                  {"\x1b[6n", "b\x1b[1;2R\x1b[2;4Rc\x1b[2;2Rd"},
                                  {kFirstPaint, "\x1b[2;4Rq"}});
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.keys, (std::vector<KeyCode>{'a', 'b', Key::F3, 'c', 'd', Key::F3, 'q'}));
  EXPECT_NE(Painted(r).find("x\x1b[9b"), std::string::npos) << Printable(Painted(r));
}

// The one case that waits the probe's bound out, as a terminal that never
// answers makes the program do.
TEST(TtyTerminal, AnswersTooLateRepeatNothingAndAreNoKeys) {
  TerminalRun r = RunTerminal("C.UTF-8", {{kFirstPaint, "\x1b[>0;100;0c\x1b[2;4R\x1b[2;4Rq"}});
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.keys, std::vector<KeyCode>{'q'});
  const std::string painted = Painted(r);
  EXPECT_EQ(painted.find("\x1b[9b"), std::string::npos) << Printable(painted);
  EXPECT_NE(painted.find(kMouseOn), std::string::npos) << Printable(painted);
}

// ---- The terminal's description ----

struct Refusal {
  int status = -1;
  std::string report;
};

// RequireTerminalDescription in a child with TERM and TERMINFO as given,
// its standard output a pseudo-terminal that must see nothing; with
// `noDescriptors`, every descriptor the child may open taken first.
Refusal RequireDescription(const std::string& term, const std::string& terminfo, bool noDescriptors) {
  int master = -1, slave = -1;
  Refusal r;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return r;
  }
  int err[2];
  if (pipe(err) != 0) std::abort();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(err[1], 2);
    for (int fd : {master, slave, err[0], err[1]})
      if (fd > 2) close(fd);
    setenv("TERM", term.c_str(), 1);
    if (terminfo.empty()) unsetenv("TERMINFO");
    else setenv("TERMINFO", terminfo.c_str(), 1);
    unsetenv("TERMINFO_DIRS");
    ResetSystemCalls();
    if (noDescriptors) {
      struct rlimit few = {16, 16};
      if (setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(97);
      while (dup(0) >= 0) {
      }
      // Given back first thing at the end, before the sanitizers, which
      // need a descriptor to look at memory, see the destructors run.
      std::atexit([] {
        for (int fd = 3; fd < 16; ++fd) close(fd);
      });
    }
    RequireTerminalDescription();
    _exit(0);
  }
  close(slave);
  close(err[1]);
  char buf[512];
  ssize_t n;
  while ((n = read(err[0], buf, sizeof buf)) > 0) r.report.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Nothing was written to the terminal (its other end closed, a read fails).
  fcntl(master, F_SETFL, O_NONBLOCK);
  EXPECT_LE(read(master, buf, sizeof buf), 0) << "the terminal was written to";
  close(master);
  return r;
}

TEST(TerminalDescription, TheCauseOfADescriptionNotLoadedIsTold) {
  TempDir dir(false);
  // A description present where libtinfo looks, but a directory, and one
  // that cannot be read (which root reads all the same).
  ASSERT_EQ(mkdir((dir / "x").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "x/xterm-directory").c_str(), 0755), 0);
  std::string xterm;
  for (const char* place : {"/lib/terminfo", "/usr/share/terminfo", "/etc/terminfo"})
    if (xterm.empty() && testing::Exists(std::string(place) + "/x/xterm-256color"))
      xterm = testing::ReadFile(std::string(place) + "/x/xterm-256color");
  ASSERT_FALSE(xterm.empty()) << "no description of xterm-256color";
  dir.Write("x/xterm-unreadable", xterm);
  ASSERT_EQ(chmod((dir / "x/xterm-unreadable").c_str(), 0), 0);
  struct Case {
    const char* name;
    std::string term, terminfo;
    bool noDescriptors;
    std::string report;  // empty: accepted
  } const cases[] = {
      {"a usable one", "xterm-256color", "", false, ""},
      {"an unknown type", "no-such-terminal", dir.path(), false,
       "nodapex: cannot use the terminal \"no-such-terminal\"\n"},
      {"a generic one", "dumb", "", false, "nodapex: cannot use the terminal \"dumb\"\n"},
      {"no descriptor to spare", "xterm-256color", "", true,
       "nodapex: cannot open the terminal description: Too many open files\n"},
      {"a directory where the description would be", "xterm-directory", dir.path(), false,
       "nodapex: cannot open the terminal description: " + (dir / "x/xterm-directory") +
           ": Is a directory\n"},
      {"a description that cannot be read", "xterm-unreadable", dir.path(), false,
       geteuid() == 0 ? ""
                      : "nodapex: cannot open the terminal description: " + (dir / "x/xterm-unreadable") +
                            ": Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refusal r = RequireDescription(c.term, c.terminfo, c.noDescriptors);
    EXPECT_EQ(r.status, c.report.empty() ? 0 : 1);
    EXPECT_EQ(r.report, c.report);
  }
}

}  // namespace
}  // namespace nodapex
