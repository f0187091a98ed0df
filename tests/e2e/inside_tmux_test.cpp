// The program in a real tmux window whose TERM still says xterm-256color, as
// many sysops set tmux's default terminal: tmux repeats only one-byte
// characters, so a run of "▒" sent as one and "repeat" would arrive as one.

#include <poll.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "multiplexers.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

TEST(InsideTmux, TheShadingIsWholeWhereTmuxRepeatsOnlyOneByteCharacters) {
  if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
  TempDir work(false);
  TmuxServer tmux;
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
