#include "platform/terminal_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/system_calls.h"

namespace nodapex {

long ReadTerminal(int fd, char* into, std::size_t size) { return sys::read(fd, into, size); }

bool WriteTerminal(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = sys::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd out = {fd, POLLOUT, 0};
      sys::poll(&out, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

int WaitForTerminal(pollfd* fds, nfds_t count, int timeoutMs) { return sys::poll(fds, count, timeoutMs); }

bool TerminalSize(int fd, int& cols, int& rows) {
  struct winsize ws = {};
  if (sys::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

bool ReadTerminalModes(int fd, termios& modes) { return sys::tcgetattr(fd, &modes) == 0; }

bool SetTerminalModes(int fd, const termios& modes) {
  while (sys::tcsetattr(fd, TCSADRAIN, &modes) != 0)
    if (errno != EINTR) return false;
  return true;
}

void DropTypedInput(int fd) { sys::tcflush(fd, TCIFLUSH); }

int NoDescriptorToSpare() {
  int fd = sys::open("/dev/null", O_RDONLY | O_CLOEXEC, 0);
  if (fd >= 0) {
    sys::close(fd);
    return 0;
  }
  return errno == EMFILE || errno == ENFILE ? errno : 0;
}

int UnreadableFile(const char* path) {
  struct stat st;
  if (sys::stat(path, &st) != 0) return 0;
  // Never waiting on a FIFO's writer: a file that would block is not read.
  int fd = sys::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return errno;
  char byte;
  int err = sys::read(fd, &byte, 1) < 0 && errno != EAGAIN ? errno : 0;
  sys::close(fd);
  return err;
}

}  // namespace nodapex
