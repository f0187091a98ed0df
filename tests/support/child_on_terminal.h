// A child process on a pseudo-terminal of its own, as the program runs on a
// sysop's terminal: its standard input and output the terminal, its
// standard error and descriptor 3 pipes that the parent reads.
//
//   ChildOnTerminal child = StartOnTerminal(80, 25, [] { ...; _exit(0); });
//   write(child.master, "q", 1);   // typed
//   read(child.master, ...);       // what the child wrote to the terminal
//   read(child.err, ...);  read(child.fd3, ...);
//   waitpid(child.pid, &status, 0);
#pragma once

#include <pty.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace nodapex::testing {

struct ChildOnTerminal {
  pid_t pid = -1;          // -1: no terminal could be opened (the test has failed)
  int master = -1;         // the terminal's other end
  int slave = -1;          // the terminal itself, still open in the parent
  int err = -1, fd3 = -1;  // the child's standard error and descriptor 3
  termios modesBefore{};   // the terminal's modes before the child ran
};

// Runs `child`, which ends its process itself, on a new terminal of
// cols x rows. The parent closes what it is handed.
inline ChildOnTerminal StartOnTerminal(int cols, int rows, const std::function<void()>& child) {
  ChildOnTerminal c;
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&c.master, &c.slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return c;
  }
  tcgetattr(c.slave, &c.modesBefore);
  int err[2], fd3[2];
  if (pipe(err) != 0 || pipe(fd3) != 0) std::abort();
  std::fflush(nullptr);
  c.pid = fork();
  if (c.pid == 0) {
    dup2(c.slave, 0);
    dup2(c.slave, 1);
    dup2(err[1], 2);
    dup2(fd3[1], 3);
    for (int fd : {c.master, c.slave, err[0], err[1], fd3[0], fd3[1]})
      if (fd > 3) close(fd);
    child();
    _exit(99);
  }
  close(err[1]);
  close(fd3[1]);
  c.err = err[0];
  c.fd3 = fd3[0];
  return c;
}

}  // namespace nodapex::testing
