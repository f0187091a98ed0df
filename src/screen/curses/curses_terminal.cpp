#include "screen/curses/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "screen/curses/terminfo.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

CursesTerminal* activeTerminal = nullptr;

void RestoreActiveTerminal() {
  if (activeTerminal) activeTerminal->Restore();
}

// The terminal description's sequences for the keys the program knows.
struct KeyCapability {
  const char* name;
  KeyCode key;
};
const KeyCapability kKeyCapabilities[] = {
    {"kcuu1", Key::Up},      {"kcud1", Key::Down},    {"kcub1", Key::Left},   {"kcuf1", Key::Right},
    {"khome", Key::Home},    {"ka1", Key::Home},      {"kfnd", Key::Home},    {"kend", Key::End},
    {"kc1", Key::End},       {"kslt", Key::End},      {"kpp", Key::PgUp},     {"ka3", Key::PgUp},
    {"knp", Key::PgDn},      {"kc3", Key::PgDn},      {"kich1", Key::Ins},    {"kdch1", Key::Del},
    {"kcbt", Key::ShiftTab}, {"kent", Key::Enter},    {"kf1", Key::F1},       {"kf2", Key::F2},
    {"kf3", Key::F3},        {"kf4", Key::F4},        {"kf5", Key::F5},       {"kf6", Key::F6},
    {"kf7", Key::F7},        {"kf8", Key::F8},        {"kf9", Key::F9},       {"kf10", Key::F10},
    {"kHOM5", Key::CtrlHome}, {"kEND5", Key::CtrlEnd}, {"kPRV5", Key::CtrlPgUp},
    {"kNXT5", Key::CtrlPgDn},
};

// A terminal the grid can be shown on: one whose description can place the
// cursor, and not a hard-copy or generic type ("dumb").
bool UsableTerminal() {
  return LoadTerminalDescription(STDOUT_FILENO) && !StringCapability("cup").empty() &&
         !FlagCapability("hc") && !FlagCapability("gn");
}

[[noreturn]] void RefuseTerminal() {
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "nodapex: cannot use the terminal \"%s\"\n",
               PrintableName(term ? term : "").c_str());
  std::exit(1);
}

void OnSuspend() {
  if (activeTerminal) activeTerminal->Suspend();
}
void OnResume() {
  if (activeTerminal) activeTerminal->Resume();
}
void OnResize() {
  if (activeTerminal) activeTerminal->FollowSize();
}

}  // namespace

void RequireTerminal() {
  const char* missing = !isatty(STDIN_FILENO) ? "input" : !isatty(STDOUT_FILENO) ? "output" : nullptr;
  if (missing == nullptr) return;
  std::fprintf(stderr, "nodapex: needs a terminal: standard %s is not one\n", missing);
  std::exit(1);
}

// True when the program runs in a tmux or GNU screen window (each names
// itself in the environment of its windows).
static bool InsideMultiplexer() {
  for (const char* name : {"TMUX", "STY"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  return false;
}

CursesTerminal::CursesTerminal() {
  // Only the character set matters here: what the terminal is sent, and the
  // width the locale gives each glyph.
  std::setlocale(LC_CTYPE, "");
  wide_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!UsableTerminal()) RefuseTerminal();
  TerminalCaps caps = CapsOfLoadedTerminal();
  // Inside tmux or GNU screen the description may still be xterm's, rep
  // included, but the multiplexer repeats only one-byte characters.
  caps.repOneByteOnly = InsideMultiplexer();
  std::bitset<256> notSingleWidth;
  if (wide_)
    for (int ch = 0; ch < 256; ++ch)
      notSingleWidth[static_cast<std::size_t>(ch)] =
          wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(ch)))) != 1;
  looks_.emplace(caps, wide_, notSingleWidth);
  painter_.emplace(caps);

  sgr0_ = Unpadded(caps.sgr0);
  cnorm_ = Unpadded(caps.cnorm);
  clear_ = Unpadded(caps.clear);
  rmkx_ = Unpadded(StringCapability("rmkx"));
  rmcup_ = Unpadded(StringCapability("rmcup"));
  std::string bell = StringCapability("bel");
  bell_ = Unpadded(bell.empty() ? StringCapability("flash") : bell);  // no bell: a flash
  // The terminal reports the mouse buttons; the key parser takes the presses.
  std::string mouseOn;
  if (std::string xm = StringCapability("XM"); !xm.empty()) {
    mouseOn = Expand(xm, 1);
    mouseOff_ = Expand(xm, 0);
  } else if (!StringCapability("kmous").empty()) {
    mouseOn = "\x1b[?1000h";
    mouseOff_ = "\x1b[?1000l";
  }
  // Taking the terminal: the alternate screen, the line-drawing set, the
  // keypad sending what the description names, the mouse.
  enter_ = Unpadded(StringCapability("smcup")) + Unpadded(StringCapability("enacs")) +
           Unpadded(StringCapability("smkx")) + mouseOn;

  // The modes curses gives a program: keys one by one without echo, Enter
  // as CR, a line feed that only goes down. Not raw: Ctrl-C and Ctrl-\ stay
  // signals, which restore the terminal and end the program. Without flow
  // control, since Ctrl-S would stop the output until Ctrl-Q, which looks
  // like a hang. The shell's modes come back whenever the terminal is given
  // back.
  haveShellModes_ = tcgetattr(STDOUT_FILENO, &shellModes_) == 0;
  if (haveShellModes_) {
    programModes_ = shellModes_;
    programModes_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    programModes_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    programModes_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    programModes_.c_lflag |= ISIG | NOFLSH;
    programModes_.c_cc[VMIN] = 1;
    programModes_.c_cc[VTIME] = 0;
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &programModes_);
  }
  Send(enter_);

  parser_ = KeyParser(EscapeDelayFrom(std::getenv("ESCDELAY")), wide_);
  AddKeysOfTerminal();
  lastFeedMs_ = NowMs();
  ReadSize();
  CheckSize();
  activeTerminal = this;
  SetTerminalRestorer(RestoreActiveTerminal);
  SetTerminalSignalHooks({OnSuspend, OnResume, OnResize});
  KeepEmergencyRestore();
}

void CursesTerminal::AddKeysOfTerminal() {
  for (const KeyCapability& k : kKeyCapabilities) {
    std::string seq = StringCapability(k.name);
    if (!seq.empty()) parser_.AddSequence(seq, k.key);
  }
}

// What a crash handler writes: attributes off, the cursor on, mouse and
// keypad off, the user's screen back.
void CursesTerminal::KeepEmergencyRestore() {
  std::string bytes = sgr0_ + cnorm_ + mouseOff_ + rmkx_ + rmcup_;
  SetEmergencyRestore(bytes, STDOUT_FILENO, haveShellModes_ ? &shellModes_ : nullptr);
}

CursesTerminal::~CursesTerminal() {
  Restore();
  if (activeTerminal == this) {
    activeTerminal = nullptr;
    SetTerminalRestorer(nullptr);
  }
}

void CursesTerminal::Flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else {
      break;  // the terminal went away: the key wait finds out
    }
  }
  pending_.clear();
}

void CursesTerminal::ReadSize() {
  struct winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
    return;
  }
  int lines = NumberCapability("lines"), columns = NumberCapability("cols");
  rows_ = lines > 0 ? lines : 24;
  cols_ = columns > 0 ? columns : 80;
}

void CursesTerminal::CheckSize() {
  // 24 rows are enough without the title frame's top edge, which holds nothing.
  tooSmall_ = cols_ < kScreenCols || rows_ < kScreenRows - 1;
  short_ = !tooSmall_ && rows_ < kScreenRows;
  left_ = tooSmall_ ? 0 : (cols_ - kScreenCols) / 2;
  top_ = tooSmall_ ? 0 : short_ ? -1 : (rows_ - kScreenRows) / 2;
}

void CursesTerminal::FollowSize() {
  if (restored_ || suspended_) return;
  int cols = cols_, rows = rows_;
  ReadSize();
  if (cols == cols_ && rows == rows_) return;
  CheckSize();
  painter_->Forget();
  Redraw();
}

void CursesTerminal::LeaveProgramMode(const std::string& bytes) {
  Send(bytes);
  Flush();
  // Waiting for the output to drain, the call may be interrupted: the
  // shell's modes must come back all the same.
  if (haveShellModes_)
    while (tcsetattr(STDOUT_FILENO, TCSADRAIN, &shellModes_) != 0 && errno == EINTR) {
    }
}

void CursesTerminal::Suspend() {
  if (restored_ || suspended_) return;
  // The shell's modes, the user's screen and the cursor come back; without
  // an alternate screen, the shell's prompt comes below.
  LeaveProgramMode(sgr0_ + cnorm_ + mouseOff_ + rmkx_ + Expand(StringCapability("cup"), rows_ - 1, 0) +
                   rmcup_);
  suspended_ = true;
}

void CursesTerminal::Resume() {
  if (restored_) return;
  // After Ctrl-Z the terminal is taken again: its screen, keypad and mouse.
  // Stopped without it, the program finds the terminal's modes as the shell
  // left them. Either way everything is drawn.
  if (suspended_) Send(enter_);
  suspended_ = false;
  if (haveShellModes_) tcsetattr(STDOUT_FILENO, TCSADRAIN, &programModes_);
  ReadSize();
  CheckSize();
  painter_->Forget();
  Redraw();
}

void CursesTerminal::Show(const Grid& grid) {
  if (restored_) return;
  wanted_ = grid;
  if (!suspended_) Redraw();
}

void CursesTerminal::Redraw() {
  Send(painter_->Paint(tooSmall_ ? SizeNotice() : ScreenOf(wanted_, *looks_, cols_, rows_, left_, top_)));
  Flush();
}

TermScreen CursesTerminal::SizeNotice() const {
  std::string notice = "Nodapex needs a terminal of 80 x 25 (80 x 24 at the least; this one is " +
                       std::to_string(cols_) + " x " + std::to_string(rows_) +
                       "). Please enlarge the window, or press Ctrl-C to leave.";
  // Broken into lines at blanks, each line centred, in the terminal's own colours.
  int width = std::max(1, cols_ - 2);
  std::vector<std::string> notes;
  std::string line, word;
  for (std::size_t i = 0; i <= notice.size(); ++i) {
    if (i < notice.size() && notice[i] != ' ') {
      word += notice[i];
      continue;
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      notes.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  }
  notes.push_back(line);
  TermScreen s(cols_, rows_);
  int y = std::max(0, (rows_ - static_cast<int>(notes.size())) / 2);
  for (const std::string& l : notes) {
    if (y >= rows_) break;
    int x = std::max(0, (cols_ - static_cast<int>(l.size())) / 2);
    for (std::size_t i = 0; i < l.size() && x + static_cast<int>(i) < cols_; ++i)
      s.At(x + static_cast<int>(i), y).glyph = static_cast<unsigned char>(l[i]);
    ++y;
  }
  return s;
}

long long CursesTerminal::NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void CursesTerminal::Sleep(int ms) {
  // Keys wait for later; a signal is seen at once.
  long long deadline = NowMs() + std::max(0, ms);
  while (true) {
    CheckForSignal();
    long long left = deadline - NowMs();
    if (left <= 0) return;
    struct pollfd wake = {SignalWakeFd(), POLLIN, 0};
    ::poll(&wake, 1, static_cast<int>(left));
  }
}

void CursesTerminal::FlushInput() {
  if (restored_) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  parser_.Reset();
  typed_.clear();
}

void CursesTerminal::Bell() {
  if (restored_ || suspended_) return;
  Send(bell_);
  Flush();
}

InputEvent CursesTerminal::Poll(int timeoutMs) {
  if (restored_) {
    if (timeoutMs >= 0) {
      Sleep(timeoutMs);
      return {};
    }
    std::fputs("nodapex: no terminal to read keys from\n", stderr);
    std::exit(1);
  }
  long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  std::vector<ParsedInput> parsed;
  while (true) {
    while (!typed_.empty()) {
      ParsedInput in = typed_.front();
      typed_.pop_front();
      InputEvent ev;
      if (Accept(in, ev)) return ev;
    }
    CheckForSignal();
    // No wait without need: idle, the program sleeps until a key or a signal.
    long long now = NowMs();
    int wait = -1;
    if (deadline >= 0) {
      if (now >= deadline) return {};
      wait = static_cast<int>(deadline - now);
    }
    int settle = parser_.PendingMs();
    if (settle >= 0 && (wait < 0 || settle < wait)) wait = settle;
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    int ready = ::poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR && errno != EAGAIN) EndBySignal(SIGHUP);
    now = NowMs();
    int elapsed = static_cast<int>(std::min<long long>(now - lastFeedMs_, 1 << 30));
    parsed.clear();
    if (ready > 0 && fds[0].revents != 0) {
      char bytes[256];
      ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (n > 0) {
        lastFeedMs_ = now;
        parser_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), elapsed, parsed);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end of input: the terminal went away, as on a hang-up.
        EndBySignal(SIGHUP);
      }
    } else if (settle >= 0) {
      lastFeedMs_ = now;
      parser_.Feed({}, elapsed, parsed);
    }
    typed_.insert(typed_.end(), parsed.begin(), parsed.end());
  }
}

bool CursesTerminal::Accept(const ParsedInput& in, InputEvent& ev) {
  if (in.kind == ParsedInput::NoSuchCharacter) {
    Bell();  // no code page 437 form: the character cannot be typed
    return false;
  }
  if (tooSmall_) return false;  // nothing to act on is shown
  if (in.kind == ParsedInput::Mouse) {
    MouseEvent m = in.mouse;
    m.col -= left_;
    m.row -= top_;
    if (!Grid::Inside(m.col, m.row)) return false;
    ev = InputEvent::Of(m);
    return true;
  }
  ev = InputEvent::Of(in.key);
  return true;
}

void CursesTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  SetEmergencyRestore({}, -1, nullptr);
  SetTerminalSignalHooks({});
  // Stopped and not yet continued, the terminal is the user's already.
  if (suspended_) return;
  // Without an alternate screen the terminal keeps the cleared screen, with
  // the cursor at the top, as the DOS mode set left it.
  std::string modes = cnorm_ + mouseOff_ + rmkx_;
  if (!rmcup_.empty())
    LeaveProgramMode(sgr0_ + clear_ + modes + rmcup_);
  else
    LeaveProgramMode(sgr0_ + modes + clear_);
}

std::unique_ptr<Terminal> OpenCursesTerminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace nodapex
