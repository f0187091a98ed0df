#include "vterm_harness.h"

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "output/peers/binkd.h"
#include "private_mounts.h"
#include "run_program.h"
#include "text/cp437.h"

extern char** environ;

namespace nodapex::e2e {

namespace {

// The places of binkd's configuration that this machine has.
std::vector<std::string> MachineBinkdPlaces() {
  std::vector<std::string> there;
  for (const std::string& place : BinkdConfigPlaces()) {
    struct stat st;
    if (stat(place.c_str(), &st) == 0) there.push_back(place);
  }
  return there;
}

// Terminals number their eight colours red, green, yellow, blue...; the PC
// blue, green, cyan, red...: the same colours with bits 0 and 2 swapped, the
// bright ones 8 higher in both.
int PcColour(const VTermColor& c, bool foreground) {
  // -1 stands for the terminal's default colour, -2 for one outside the 16 that have a PC number.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 15) return -2;
  int idx = c.indexed.idx;
  // Terminal yellow, 3, becomes 4 | 2 = 6; bright red, 9, becomes 4 | 8 = 12.
  return ((idx & 1) << 2) | (idx & 2) | ((idx & 4) >> 2) | (idx & 8);
}

}  // namespace

// The monotonic clock keeps the deadlines right when the system's time is set.
long long NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int WaitBoundMs(int ms) {
  static const int scale = [] {
    const char* text = std::getenv("NODAPEX_E2E_TIME_SCALE");
    int n = text ? std::atoi(text) : 1;
    return n >= 1 ? n : 1;
  }();
  return ms * scale;
}

bool ProgramsEmulated() {
#ifdef NODAPEX_E2E_LAUNCHER
  return NODAPEX_E2E_LAUNCHER[0] != '\0';
#else
  return false;
#endif
}

std::vector<std::string> ProgramCommand(const std::string& binary,
                                        const std::vector<std::string>& args) {
  std::vector<std::string> command;
#ifdef NODAPEX_E2E_LAUNCHER
  if (ProgramsEmulated()) command.push_back(NODAPEX_E2E_LAUNCHER);
#endif
  command.push_back(binary);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

std::string ShellQuoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ProgramShellCommand(const std::string& binary, const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& word : ProgramCommand(binary, args))
    line += (line.empty() ? "" : " ") + ShellQuoted(word);
  return line;
}

std::vector<std::pair<std::string, std::string>> FastClock() {
  std::vector<std::pair<std::string, std::string>> settings;
  glob_t found;
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0)
    settings = {{"LD_PRELOAD", found.gl_pathv[0]}, {"FAKETIME", "+0 x20"}};
  globfree(&found);
  return settings;
}

// ---- TerminalSession ----

struct SessionCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursorVisible_ = val->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) s->altScreen_ = val->boolean != 0;
    return 1;
  }
  static void Output(const char* bytes, size_t len, void* user) {
    static_cast<TerminalSession*>(user)->FromTerminal(std::string_view(bytes, len));
  }
};

// The initializers go by position and must keep the order of the fields in libvterm's struct.
// Changes to cells need no callback, since the waits read the screen itself.
static const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,                          // damage
    nullptr,                          // moverect
    nullptr,                          // movecursor
    SessionCallbacks::SetTermProp,    // settermprop
    nullptr,                          // bell
    nullptr,                          // resize
    nullptr,                          // sb_pushline
    nullptr,                          // sb_popline
};

TerminalSession::TerminalSession(const std::string& binary, RunOptions options)
    : cols_(options.cols), rows_(options.rows), answers_(options.answers), dropRepeat_(options.dropRepeat) {
  if (options.workDir.empty()) {
    ownDir_ = std::make_unique<TempDir>(false);
    dir_ = ownDir_->path();
  } else {
    dir_ = options.workDir;
  }
  for (const auto& [name, bytes] : options.files) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) ADD_FAILURE() << "cannot write " << dir_ << "/" << name;
  }

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, SessionCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before the fork.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    std::size_t eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  env.erase("LINES");  // terminfo would take these over the terminal's real size
  env.erase("COLUMNS");
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  // No tosser configuration of the machine: the netmail directory proposed
  // is the program's own unless a test gives one.
  env["FIDOCONFIG"] = "/dev/null/fidoconfig";
  env.erase("CMCONFIGFILE");
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp = testing::NullTerminated(envStrings);
  std::vector<std::string> argStrings = options.host.empty() ? ProgramCommand(binary, options.args) : options.host;
  std::vector<char*> argv = testing::NullTerminated(argStrings);

  // The places of binkd's configuration that are there, each to be covered
  // by an empty device (which the program cannot read as a file), unless
  // the test's own directory stands for /etc/binkd.
  std::vector<std::string> covered;
  for (const std::string& place : MachineBinkdPlaces())
    if (place.rfind("/etc/binkd/", 0) != 0 || options.binkdConfigDir.empty()) covered.push_back(place);
  const std::string binkdDir = options.binkdConfigDir;

  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  int inputSlave = -1;
  if (options.separateInput && openpty(&inputMaster_, &inputSlave, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    inputMaster_ = inputSlave = -1;
  }
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    ADD_FAILURE() << "forkpty: " << std::strerror(errno);
    hungUp_ = exited_ = true;
    return;
  }
  if (pid_ == 0) {
    std::string why;
    if ((!covered.empty() || !binkdDir.empty()) && EnterPrivateMounts(why)) {
      if (!binkdDir.empty() && mount(binkdDir.c_str(), "/etc/binkd", nullptr, MS_BIND, nullptr) != 0)
        _exit(125);
      for (const std::string& place : covered)
        if (mount("/dev/null", place.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(125);
    } else if (!binkdDir.empty()) {
      _exit(125);
    }
    if (chdir(dir_.c_str()) != 0) _exit(126);
    sigset_t mask;
    sigemptyset(&mask);
    if (options.signalsBlocked)
      for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGWINCH}) sigaddset(&mask, sig);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (inputSlave >= 0) {
      dup2(inputSlave, 0);
      close(inputSlave);
      close(inputMaster_);
    }
    if (options.noCoreDump) {
      struct rlimit none = {0, 0};
      setrlimit(RLIMIT_CORE, &none);
    }
    if (options.memoryLimit > 0) {
      struct rlimit limit = {options.memoryLimit, options.memoryLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (options.fileSizeLimit > 0) {
      struct rlimit limit = {options.fileSizeLimit, options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argv[0], argv.data(), envp.data());
    const char msg[] = "exec failed\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(127);
  }
  if (inputSlave >= 0) close(inputSlave);
  if (inputMaster_ >= 0) fcntl(inputMaster_, F_SETFD, FD_CLOEXEC);
  // Another session's program must not keep this terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
#ifdef SYS_pidfd_open
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidFd_ >= 0) fcntl(pidFd_, F_SETFD, FD_CLOEXEC);
#endif
}

const std::string& WhyNoPrivateMounts() {
  static const std::string why = [] {
    // Tried in a child, which leaves the test's own mounts as they are.
    pid_t pid = fork();
    if (pid == 0) {
      std::string why;
      _exit(EnterPrivateMounts(why) ? 0 : 1);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      return std::string();
    return std::string("no mount namespace of the program's own here (it needs root, or the "
                       "capability to mount)");
  }();
  return why;
}

bool MachineBinkdConfigShown() { return !MachineBinkdPlaces().empty() && !WhyNoPrivateMounts().empty(); }

// A program still running is killed and reaped, so no test leaves a process behind. Once reaped,
// its pid may belong to another process and must not be signalled.
TerminalSession::~TerminalSession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (inputMaster_ >= 0) close(inputMaster_);
  if (pidFd_ >= 0) close(pidFd_);
  if (vt_) vterm_free(vt_);
}

void TerminalSession::WriteToProgram(std::string_view bytes) {
  int to = inputMaster_ >= 0 ? inputMaster_ : master_;
  while (!bytes.empty() && to >= 0) {
    ssize_t n = write(to, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The program is not reading; read its output meanwhile so neither side blocks.
      struct pollfd p = {to, POLLOUT, 0};
      if (poll(&p, 1, WaitBoundMs(1000)) <= 0) break;
      ReadOutput(0);
    } else {
      break;
    }
  }
}

void TerminalSession::FromTerminal(std::string_view bytes) {
  if (typing_) {
    WriteToProgram(bytes);
    return;
  }
  // The terminal answers on its own line, which is the program's input
  // unless that comes from a terminal of its own.
  if (!answers_) return;
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;  // a program that reads nothing gets no more answers
  }
}

void TerminalSession::ToTerminal(const char* bytes, std::size_t size) {
  output_.append(bytes, size);
  if (!dropRepeat_) {
    vterm_input_write(vt_, bytes, size);
    return;
  }
  // A control sequence ends at its final byte (0x40 to 0x7E); one may be cut
  // by the end of a read.
  std::string pass;
  for (std::size_t i = 0; i < size; ++i) {
    char c = bytes[i];
    if (held_.empty()) {
      if (c == '\x1b') held_ = c;
      else pass += c;
      continue;
    }
    held_ += c;
    if (held_.size() == 2 && c != '[') {
      pass += held_;
      held_.clear();
    } else if (held_.size() > 2 && (c < 0x20 || c > 0x3F)) {
      if (c != 'b') pass += held_;  // else: a repeat, dropped
      held_.clear();
    }
  }
  vterm_input_write(vt_, pass.data(), pass.size());
}

// Sends the bytes as they are, past vterm's key encoder.
void TerminalSession::SendKeys(std::string_view bytes) { WriteToProgram(bytes); }

void TerminalSession::SendKey(PcKey key) {
  VTermKey k = VTERM_KEY_NONE;
  VTermModifier mod = VTERM_MOD_NONE;
  switch (key) {
    case PcKey::Enter: k = VTERM_KEY_ENTER; break;
    case PcKey::Escape: k = VTERM_KEY_ESCAPE; break;
    case PcKey::Tab: k = VTERM_KEY_TAB; break;
    case PcKey::ShiftTab: k = VTERM_KEY_TAB; mod = VTERM_MOD_SHIFT; break;
    case PcKey::Backspace: k = VTERM_KEY_BACKSPACE; break;
    case PcKey::Up: k = VTERM_KEY_UP; break;
    case PcKey::Down: k = VTERM_KEY_DOWN; break;
    case PcKey::Left: k = VTERM_KEY_LEFT; break;
    case PcKey::Right: k = VTERM_KEY_RIGHT; break;
    case PcKey::Home: k = VTERM_KEY_HOME; break;
    case PcKey::End: k = VTERM_KEY_END; break;
    case PcKey::PgUp: k = VTERM_KEY_PAGEUP; break;
    case PcKey::PgDn: k = VTERM_KEY_PAGEDOWN; break;
    case PcKey::Ins: k = VTERM_KEY_INS; break;
    case PcKey::Del: k = VTERM_KEY_DEL; break;
    default:
      k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(PcKey::F1)));
      break;
  }
  typing_ = true;
  vterm_keyboard_key(vt_, k, mod);
  typing_ = false;
}

void TerminalSession::SendAlt(char letter) {
  typing_ = true;
  vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_ALT);
  typing_ = false;
}

void TerminalSession::Click(int col, int row, int button) {
  typing_ = true;
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, true, VTERM_MOD_NONE);
  if (button < 4) vterm_mouse_button(vt_, button, false, VTERM_MOD_NONE);
  typing_ = false;
}

void TerminalSession::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // The emulator changes before the kernel tells the program, so the redrawn screen meets the new
  // size.
  vterm_set_size(vt_, rows, cols);
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

void TerminalSession::Signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

// Does nothing without a separate input. The -1 keeps the destructor from closing the descriptor
// again.
void TerminalSession::HangUpInput() {
  if (inputMaster_ >= 0) close(inputMaster_);
  inputMaster_ = -1;
}

// Sets what a shell sets for itself while a job is stopped: line input, echo, signal keys and flow
// control. The master reaches the same settings the program sees.
void TerminalSession::ShellModes() {
  struct termios t;
  if (tcgetattr(master_, &t) != 0) return;
  t.c_lflag |= ICANON | ECHO | ISIG;
  t.c_iflag |= IXON | ICRNL;
  tcsetattr(master_, TCSANOW, &t);
}

bool TerminalSession::FlowControl() const {
  struct termios t;
  return tcgetattr(master_, &t) == 0 && (t.c_iflag & IXON) != 0;
}

// Changes the emulator's screen without the program's knowledge, as output from another process
// would.
void TerminalSession::ShowOnTerminal(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

bool TerminalSession::ReadOutput(int timeoutMs) {
  struct pollfd p[2];
  int n = 0, pty = -1, pid = -1;
  if (!hungUp_) {
    pty = n;
    p[n++] = {master_, POLLIN, 0};
  }
  if (pidFd_ >= 0 && !exited_) {
    pid = n;
    p[n++] = {pidFd_, POLLIN, 0};
  }
  if (n == 0) {
    // Nothing to wait on: look again shortly.
    poll(nullptr, 0, std::min(timeoutMs, 10));
    return false;
  }
  if (poll(p, static_cast<nfds_t>(n), timeoutMs) <= 0) return false;
  if (pid >= 0 && p[pid].revents) Reap();  // the program has ended; its pid stops waking us
  if (pty < 0 || !(p[pty].revents & (POLLIN | POLLHUP | POLLERR))) return false;
  bool got = false;
  char buf[8192];
  while (true) {
    ssize_t r = read(master_, buf, sizeof buf);
    if (r > 0) {
      ToTerminal(buf, static_cast<std::size_t>(r));
      got = true;
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      // EIO (or end of file): nothing has the terminal open any more.
      if (r == 0 || errno != EAGAIN) hungUp_ = true;
      break;
    }
  }
  return got;
}

// Stops at the first round that brings no bytes.
void TerminalSession::Pump() {
  while (ReadOutput(0)) {
  }
}

// Collects the exit status once and without blocking. A death by signal gives 128 + its number,
// 137 for SIGKILL; killedBy_ tells it from a plain exit with that code.
bool TerminalSession::Reap() {
  if (exited_) return true;
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exited_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  killedBy_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return true;
}

bool TerminalSession::WaitFor(const std::function<bool()>& condition, const std::string& what,
                              int timeoutMs) {
  timeoutMs = WaitBoundMs(timeoutMs);
  long long deadline = NowMs() + timeoutMs;
  Pump();
  while (true) {
    if (condition()) {
      // The rest of a frame written at once still counts.
      Pump();
      if (condition()) return true;
    }
    if (hungUp_) {
      ADD_FAILURE() << "the program ended before: " << what << "\n" << Dump();
      return false;
    }
    long long left = deadline - NowMs();
    if (left <= 0) {
      ADD_FAILURE() << "timed out after " << timeoutMs << " ms waiting for: " << what << "\n" << Dump();
      return false;
    }
    ReadOutput(static_cast<int>(left));
  }
}

bool TerminalSession::WaitForState(const std::function<bool()>& condition, const std::string& what,
                                   int timeoutMs) {
  long long deadline = NowMs() + WaitBoundMs(timeoutMs);
  while (!condition()) {
    long long left = deadline - NowMs();
    if (left <= 0 || exited_) {
      ADD_FAILURE() << (exited_ ? "the program ended before: " : "timed out waiting for: ") << what
                    << "\n" << Dump();
      return false;
    }
    ReadOutput(static_cast<int>(std::min(left, 10LL)));
  }
  return true;
}

bool TerminalSession::WaitForText(int row, const std::string& text, int timeoutMs) {
  return WaitFor([&] { return Row(row).find(text) != std::string::npos; },
                 "\"" + text + "\" on row " + std::to_string(row), timeoutMs);
}

bool TerminalSession::WaitForScreenText(const std::string& text, int timeoutMs) {
  return WaitFor([&] { return ScreenContains(text); }, "\"" + text + "\" on the screen", timeoutMs);
}

int TerminalSession::WaitExit(int timeoutMs) {
  timeoutMs = WaitBoundMs(timeoutMs);
  long long deadline = NowMs() + timeoutMs;
  while (true) {
    Pump();
    if (Reap()) {
      Pump();
      return exitCode_;
    }
    long long left = deadline - NowMs();
    if (left <= 0) {
      ADD_FAILURE() << "the program still runs after " << timeoutMs << " ms\n" << Dump();
      return -1;
    }
    ReadOutput(static_cast<int>(left));
  }
}

bool TerminalSession::WaitStopped(int timeoutMs) {
  timeoutMs = WaitBoundMs(timeoutMs);
  long long deadline = NowMs() + timeoutMs;
  while (pid_ > 0 && !exited_) {
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WNOHANG) == 0 && info.si_pid == pid_)
      return true;
    long long left = deadline - NowMs();
    if (left <= 0) break;
    // A stop makes no output to wait for: look again shortly.
    ReadOutput(static_cast<int>(std::min(left, 10LL)));
  }
  ADD_FAILURE() << "the program did not stop\n" << Dump();
  return false;
}

std::string TerminalSession::CellText(int col, int row) const {
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return "";
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  // An empty cell reads as a blank, which keeps the columns of Row in place.
  if (cell.chars[0] == 0) return " ";
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(out, static_cast<char32_t>(cell.chars[i]));
  return out;
}

// The result is UTF-8: an offset into it is a byte count, not a column, once a line-drawing glyph
// comes before it.
std::string TerminalSession::Row(int row) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) out += CellText(c, row);
  return out;
}

// Searches row by row, so text that wraps onto the next row is not found.
bool TerminalSession::ScreenContains(const std::string& text) const {
  for (int r = 1; r <= rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

std::string TerminalSession::Shown() const {
  std::string all;
  for (int r = 1; r <= rows_; ++r) all += Row(r);
  return all;
}

// Gives the PC colour number; -2 also stands for a position off the screen.
int TerminalSession::Fg(int col, int row) const {
  VTermScreenCell cell;
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return -2;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return PcColour(cell.fg, true);
}

int TerminalSession::Bg(int col, int row) const {
  VTermScreenCell cell;
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return -2;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return PcColour(cell.bg, false);
}

bool TerminalSession::Bold(int col, int row) const {
  VTermScreenCell cell;
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return false;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell.attrs.bold;
}

bool TerminalSession::Reverse(int col, int row) const {
  VTermScreenCell cell;
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return false;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell.attrs.reverse;
}

int TerminalSession::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int TerminalSession::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

std::string TerminalSession::Dump() const {
  std::ostringstream out;
  out << "screen " << cols_ << " x " << rows_ << (altScreen_ ? ", alternate" : "") << ":\n";
  for (int r = 1; r <= rows_; ++r) {
    out << (r < 10 ? " " : "") << r << "|" << Row(r) << "|\n";
  }
  out << "cursor at column " << CursorCol() << ", row " << CursorRow()
      << (cursorVisible_ ? ", visible" : ", hidden") << "\n";
  return out.str();
}

}  // namespace nodapex::e2e
