// The terminal multiplexers the end-to-end tests run the program in, tmux
// and GNU screen, and the shell commands that drive them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vterm_harness.h"

namespace nodapex::e2e {

// What a shell command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// True when the shell finds `tool`.
inline bool Installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A tmux server of the test's own, gone with it: its socket and its
// configuration in a directory of its own, its windows' commands run by
// /bin/sh, whatever the login shell of the user (a build daemon's has none)
// and the environment say. `settings` are added to its configuration.
class TmuxServer {
 public:
  explicit TmuxServer(const std::string& settings = "") {
    dir_.Write("tmux.conf", "set -g default-shell /bin/sh\n" + settings);
  }
  ~TmuxServer() { Run("kill-server"); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // The command line that starts the server with a session on the terminal
  // it runs on, its window running `command`.
  std::vector<std::string> NewSession(const std::string& command) const {
    return {"/usr/bin/env", "-u", "TMUX", "SHELL=/bin/sh", "tmux", "-S", dir_ / "tmux.socket",
            "-f", dir_ / "tmux.conf", "new-session", command};
  }
  // Runs a tmux command (its arguments as one line for the shell) on the
  // server: what it printed, its errors included.
  std::string Run(const std::string& args) const {
    return CommandOutput("env -u TMUX SHELL=/bin/sh tmux -S " + ShellQuoted(dir_ / "tmux.socket") +
                         " -f " + ShellQuoted(dir_ / "tmux.conf") + " " + args + " 2>&1");
  }

 private:
  TempDir dir_{false};
};

}  // namespace nodapex::e2e
