// The program in a real tmux window whose TERM still says xterm-256color, as
// many sysops set tmux's default terminal: tmux repeats only one-byte
// characters, so a run of "▒" sent as one and "repeat" would arrive as one.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

using testing::TempDir;

// What a command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A tmux server of the test's own, gone with it: its socket in `dir`, and
// its windows' commands run by /bin/sh, whatever the login shell of the user
// (a build daemon's has none) and the environment say.
class TmuxServer {
 public:
  explicit TmuxServer(const TempDir& dir)
      : tmux_("env -u TMUX SHELL=/bin/sh tmux -S " + ShellQuoted(dir.path() + "/tmux.socket") +
              " -f " + ShellQuoted(dir.path() + "/tmux.conf") + " ") {
    dir.Write("tmux.conf", "set -g default-shell /bin/sh\n");
  }
  ~TmuxServer() { Output(tmux_ + "kill-server 2>/dev/null"); }
  std::string Run(const std::string& args) const { return Output(tmux_ + args + " 2>&1"); }

 private:
  std::string tmux_;
};

TEST(InsideTmux, TheShadingIsWholeWhereTmuxRepeatsOnlyOneByteCharacters) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TempDir dir(false), work(false);
  TmuxServer tmux(dir);
  const std::string program = "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 "
                              "FIDOCONFIG=/dev/null/fidoconfig " +
                              ProgramShellCommand(NODAPEX_BINARY);
  tmux.Run("new-session -d -x 80 -y 25 -c " + ShellQuoted(work.path()) + " " + ShellQuoted(program));
  // The menu's last row is the last part of the screen to be written.
  std::string screen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitBoundMs(5000));
  while (std::chrono::steady_clock::now() < deadline) {
    screen = tmux.Run("capture-pane -p");
    if (screen.find("Update your Current Nodelist Entry") != std::string::npos &&
        screen.find("\xE2\x96\x92\xE2\x96\x92\xE2\x96\x92") != std::string::npos)
      break;
    poll(nullptr, 0, 20);
  }
  // The background pattern fills whole rows: no row holds a lone "▒"
  // followed by blanks where the rest of its run was repeated.
  std::string run;
  for (int i = 0; i < 60; ++i) run += "\xE2\x96\x92";
  EXPECT_NE(screen.find(run), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\xE2\x96\x92 "), std::string::npos) << screen;
}

}  // namespace
}  // namespace nodapex::e2e
