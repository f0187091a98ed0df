#include "screen/tty/tty_terminal.h"

#include <langinfo.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/terminal_calls.h"
#include "screen/key_parser.h"
#include "screen/tty/cell_looks.h"
#include "screen/tty/painter.h"
#include "screen/tty/term_caps.h"
#include "screen/tty/terminal_probe.h"
#include "screen/tty/terminfo.h"

namespace nodapex {

namespace {

class TtyTerminal : public Terminal {
 public:
  TtyTerminal();
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void Show(const Grid& grid) override;
  InputEvent Poll(int timeoutMs) override;
  long long NowMs() override;
  void Sleep(int ms) override;
  void FlushInput() override;
  void Bell() override;
  bool Monochrome() const override { return looks_->palette() == CellLooks::Palette::Mono; }
  void Restore() override;
  int FirstShownRow() const override { return short_ ? 2 : 1; }

  // Job control and window size changes, from CheckForSignal.
  void Suspend();
  void Resume();
  void FollowSize();

 private:
  void KeepStrings();
  void TakeModes();
  void AddKeysOfTerminal();
  void Install();
  void KeepEmergencyRestore();
  void ReadSize();
  void CheckSize();
  void Redraw();
  // Draws everything again: what the terminal shows is not known.
  void Repaint();
  TermScreen SizeNotice() const;
  // Queues bytes for the terminal; Flush writes them all.
  void Send(const std::string& bytes) { pending_ += bytes; }
  void Flush();
  // Gives the terminal back to the shell: writes `bytes` (which put back its
  // screen and cursor), then sets the shell's modes; false, with errno set,
  // when they cannot be set.
  bool LeaveProgramMode(const std::string& bytes);
  // The first typed input that makes an event for the program, if any.
  bool Deliver(InputEvent& ev);
  // Turns what the parser made into an event for the program; false when it
  // makes none.
  bool Accept(const TypedInput& in, InputEvent& ev);
  // Waits up to `waitMs` (-1: as long as it takes) for keys or a signal, no
  // longer than the parser may wait for the rest of a sequence, and parses
  // what came, or lets the parser settle what waits once nothing came.
  void ReadTyped(int waitMs);
  // Asks the terminal what it repeats and which it is, and waits a short
  // while for the answers; the painter and the mouse follow what they prove.
  void Probe();
  // Takes the answers to the probe out of what was typed, the keys staying
  // in their order.
  void TakeAnswers();
  // True when `in` is an answer the probe waits for: it is kept as one.
  bool TakeAnswer(const TypedInput& in);

  bool wide_ = true;          // the locale is UTF-8: glyphs go out as Unicode
  bool restored_ = false;
  bool suspended_ = false;    // stopped by Ctrl-Z, the terminal given back
  bool tooSmall_ = false;
  bool short_ = false;        // 24 rows: the grid's first row is not shown
  bool probing_ = false;      // asking the terminal, before the first screen
  int cols_ = 80, rows_ = 25; // the terminal's size
  int left_ = 0, top_ = 0;    // where column 1, row 1 of the grid sits, from 0
  Grid wanted_;               // the grid last handed to Show
  TerminalCaps caps_;         // as the description has them
  TerminalCaps plain_;        // the same without padding, as they are sent
  std::optional<CellLooks> looks_;
  std::optional<Painter> painter_;  // made once the probe has found what it may use
  std::string pending_;       // bytes not yet written
  std::string enter_;         // takes the terminal: its screen, keypad, mouse
  // Gives it back, the screen apart: the cursor on, the mouse and keypad off.
  std::string leave_;
  std::string mouseOn_, bell_;
  KeyParser parser_;
  std::deque<TypedInput> typed_;  // decoded, not yet delivered
  // The probe's answers still to come (late ones are taken too), and those
  // that came while it waited.
  int positionsAwaited_ = 0;
  bool attributesAwaited_ = false;
  ProbeAnswers answers_;
  long long lastFeedMs_ = 0;
  termios shellModes_{};
  termios programModes_{};
};

TtyTerminal* activeTerminal = nullptr;

void RestoreActiveTerminal() {
  if (activeTerminal) activeTerminal->Restore();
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

[[noreturn]] void RefuseTerminal() {
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "nodapex: cannot use the terminal \"%s\"\n",
               PrintableName(term ? term : "").c_str());
  std::exit(1);
}

// Nothing has been written, and the terminal's modes are as they were.
[[noreturn]] void RefuseModes() {
  std::fprintf(stderr, "nodapex: cannot set the terminal's modes: %s\n", std::strerror(errno));
  std::exit(1);
}

[[noreturn]] void RefuseDescription(const std::string& why) {
  std::fprintf(stderr, "nodapex: cannot open the terminal description: %s\n", why.c_str());
  std::exit(1);
}

// libtinfo tells a description it could not read as one it did not find:
// the program finds out which it was, so that the sysop is told the cause.
[[noreturn]] void RefuseMissingDescription() {
  if (int err = NoDescriptorToSpare(); err != 0) RefuseDescription(std::strerror(err));
  const char* term = std::getenv("TERM");
  for (const std::string& file : DescriptionFiles(term ? term : "", std::getenv("TERMINFO"),
                                                  std::getenv("HOME"), std::getenv("TERMINFO_DIRS")))
    if (int err = UnreadableFile(file.c_str()); err != 0)
      RefuseDescription(PrintableName(file) + ": " + std::strerror(err));
  RefuseTerminal();
}

// The description of the terminal, when the grid can be shown on it: one
// that can place the cursor, and not a hard-copy or generic type ("dumb").
// Loaded once.
const TerminalCaps& UsableCaps() {
  static const TerminalCaps caps = [] {
    if (!LoadTerminalDescription(STDOUT_FILENO)) RefuseMissingDescription();
    TerminalCaps loaded = CapsOfLoadedTerminal();
    if (loaded.cup.empty() || loaded.hc || loaded.gn) RefuseTerminal();
    return loaded;
  }();
  return caps;
}

// The modes of a full-screen program: keys one by one without echo, Enter
// as CR, a line feed that only goes down. Not raw: Ctrl-C and Ctrl-\ stay
// signals, which restore the terminal and end the program. Without flow
// control, since Ctrl-S would stop the output until Ctrl-Q, which looks
// like a hang.
termios ProgramModes(const termios& shell) {
  termios modes = shell;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

TtyTerminal::TtyTerminal() {
  // Only the character set matters here: what the terminal is sent, and the
  // width the locale gives each glyph.
  std::setlocale(LC_CTYPE, "");
  wide_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  caps_ = UsableCaps();
  plain_ = WithoutPadding(caps_);
  // Outside a UTF-8 locale no Unicode is sent: no glyph has a width to mind.
  looks_.emplace(caps_, wide_, wide_ ? NotSingleWidthInLocale() : std::bitset<256>());
  KeepStrings();
  TakeModes();
  Send(enter_);
  parser_ = KeyParser(EscapeDelayFrom(std::getenv("ESCDELAY")), wide_);
  AddKeysOfTerminal();
  lastFeedMs_ = NowMs();
  ReadSize();
  CheckSize();
  Install();
  Probe();
}

// What takes the terminal: the alternate screen, the line-drawing set, the
// keypad sending what the description names, and, unless the probe finds
// the terminal holding Escape then, the mouse reporting its buttons (the key
// parser takes the presses). What gives it back. And the bell.
void TtyTerminal::KeepStrings() {
  bell_ = caps_.bel.empty() ? plain_.flash : plain_.bel;  // no bell: a flash
  std::string mouseOff;
  if (!caps_.xm.empty()) {
    mouseOn_ = Expand(caps_.xm, 1);
    mouseOff = Expand(caps_.xm, 0);
  } else if (!caps_.kmous.empty()) {
    mouseOn_ = "\x1b[?1000h";
    mouseOff = "\x1b[?1000l";
  }
  enter_ = plain_.smcup + plain_.enacs + plain_.smkx;
  leave_ = plain_.cnorm + mouseOff + plain_.rmkx;
}

// Written in the alternate screen before the first paint, which clears it
// and covers what the probe wrote. The terminal is installed already: a
// signal or a hang-up while the answers are awaited restores it.
void TtyTerminal::Probe() {
  ProbeRequest asked;
  if (rows_ >= kProbeRow)
    asked = MakeProbe(Expand(caps_.cup, kProbeRow - 1, 0), Expand(caps_.rep, 'A', kProbeRepeated), wide_,
                      !mouseOn_.empty());
  ProbeFindings found;
  if (!asked.bytes.empty()) {
    Send(asked.bytes);
    Flush();
    positionsAwaited_ = asked.positions;
    attributesAwaited_ = true;
    probing_ = true;
    const long long deadline = NowMs() + kProbeBoundMs;
    while (true) {
      TakeAnswers();
      if (positionsAwaited_ == 0) break;
      CheckForSignal();
      long long now = NowMs();
      if (now >= deadline) break;
      ReadTyped(static_cast<int>(deadline - now));
    }
    probing_ = false;
    found = DecideProbe(asked, answers_);
  }
  caps_.repeatsOneByte = found.repeatsOneByte;
  caps_.repeatsUtf8 = found.repeatsUtf8;
  if (found.erasesInDefaultColours) caps_.bce = false;
  painter_.emplace(caps_);
  if (!found.mouseHoldsEscape) {
    enter_ += mouseOn_;
    Send(mouseOn_);
  }
}

void TtyTerminal::TakeAnswers() {
  for (auto in = typed_.begin(); in != typed_.end();) {
    if (TakeAnswer(*in)) in = typed_.erase(in);
    else ++in;
  }
}

bool TtyTerminal::TakeAnswer(const TypedInput& in) {
  if (in.kind == TypedInput::Kind::DeviceAttributes && attributesAwaited_) {
    attributesAwaited_ = false;
    if (probing_) answers_.attributes = in.report;
    return true;
  }
  // A report on row 1 is a key with modifiers: the probe asks on another row.
  if (in.kind == TypedInput::Kind::PositionReport && positionsAwaited_ > 0 && in.report[0] != 1) {
    // The answers come in the order asked: device attributes would have come.
    if (--positionsAwaited_ == 0) attributesAwaited_ = false;
    if (probing_) answers_.positions.push_back({in.report[0], in.report[1]});
    return true;
  }
  return false;
}

// The program's modes, the shell's kept: they come back whenever the
// terminal is given back.
void TtyTerminal::TakeModes() {
  if (!ReadTerminalModes(STDOUT_FILENO, shellModes_)) RefuseModes();
  programModes_ = ProgramModes(shellModes_);
  if (!SetTerminalModes(STDOUT_FILENO, programModes_)) RefuseModes();
}

void TtyTerminal::AddKeysOfTerminal() {
  for (const KeyCapability& k : kKeyCapabilities) {
    std::string seq = StringCapability(k.name);
    if (!seq.empty()) parser_.AddSequence(seq, k.key);
  }
}

// The terminal that the fatal report, the signals and a crash restore.
void TtyTerminal::Install() {
  activeTerminal = this;
  SetTerminalRestorer(RestoreActiveTerminal);
  SetTerminalSignalHooks({OnSuspend, OnResume, OnResize});
  KeepEmergencyRestore();
}

// What a crash handler writes: attributes off, the cursor on, mouse and
// keypad off, the user's screen back.
void TtyTerminal::KeepEmergencyRestore() {
  SetEmergencyRestore(plain_.sgr0 + leave_ + plain_.rmcup, STDOUT_FILENO, &shellModes_);
}

TtyTerminal::~TtyTerminal() {
  Restore();
  if (activeTerminal == this) {
    activeTerminal = nullptr;
    SetTerminalRestorer(nullptr);
  }
}

void TtyTerminal::Flush() {
  bool written = WriteTerminal(STDOUT_FILENO, pending_);
  pending_.clear();
  // The terminal takes nothing more: it went away. Giving it back only
  // tries what it can.
  if (!written && !restored_) EndBySignal(SIGHUP);
}

void TtyTerminal::ReadSize() {
  if (TerminalSize(STDOUT_FILENO, cols_, rows_)) return;
  rows_ = plain_.lines > 0 ? plain_.lines : 24;
  cols_ = plain_.cols > 0 ? plain_.cols : 80;
}

void TtyTerminal::CheckSize() {
  // 24 rows are enough without the title frame's top edge, which holds nothing.
  tooSmall_ = cols_ < kScreenCols || rows_ < kScreenRows - 1;
  short_ = !tooSmall_ && rows_ < kScreenRows;
  left_ = tooSmall_ ? 0 : (cols_ - kScreenCols) / 2;
  top_ = tooSmall_ ? 0 : short_ ? -1 : (rows_ - kScreenRows) / 2;
}

void TtyTerminal::FollowSize() {
  if (restored_ || suspended_) return;
  int cols = cols_, rows = rows_;
  ReadSize();
  if (cols == cols_ && rows == rows_) return;
  CheckSize();
  Repaint();
}

bool TtyTerminal::LeaveProgramMode(const std::string& bytes) {
  Send(bytes);
  Flush();
  return SetTerminalModes(STDOUT_FILENO, shellModes_);
}

void TtyTerminal::Suspend() {
  if (restored_ || suspended_) return;
  // The shell's modes, the user's screen and the cursor come back; without
  // an alternate screen, the shell's prompt comes below.
  LeaveProgramMode(plain_.sgr0 + leave_ + Expand(caps_.cup, rows_ - 1, 0) + plain_.rmcup);
  suspended_ = true;
}

void TtyTerminal::Resume() {
  if (restored_) return;
  // After Ctrl-Z the terminal is taken again: its screen, keypad and mouse.
  // Stopped without it, the program finds the terminal's modes as the shell
  // left them. Either way everything is drawn.
  if (suspended_) Send(enter_);
  suspended_ = false;
  SetTerminalModes(STDOUT_FILENO, programModes_);
  ReadSize();
  CheckSize();
  Repaint();
}

void TtyTerminal::Show(const Grid& grid) {
  if (restored_) return;
  wanted_ = grid;
  if (!suspended_) Redraw();
}

void TtyTerminal::Redraw() {
  Send(painter_->Paint(tooSmall_ ? SizeNotice() : ScreenOf(wanted_, *looks_, cols_, rows_, left_, top_)));
  Flush();
}

void TtyTerminal::Repaint() {
  if (!painter_) return;  // asking the terminal still: the first screen paints everything
  painter_->Forget();
  Redraw();
}

TermScreen TtyTerminal::SizeNotice() const {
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

long long TtyTerminal::NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void TtyTerminal::Sleep(int ms) {
  // Keys wait for later; a signal is seen at once.
  long long deadline = NowMs() + std::max(0, ms);
  while (true) {
    CheckForSignal();
    long long left = deadline - NowMs();
    if (left <= 0) return;
    struct pollfd wake = {SignalWakeFd(), POLLIN, 0};
    WaitForTerminal(&wake, 1, static_cast<int>(left));
  }
}

void TtyTerminal::FlushInput() {
  if (restored_) return;
  DropTypedInput(STDIN_FILENO);
  parser_.Reset();
  typed_.clear();
}

void TtyTerminal::Bell() {
  if (restored_ || suspended_) return;
  Send(bell_);
  Flush();
}

InputEvent TtyTerminal::Poll(int timeoutMs) {
  if (restored_) {
    if (timeoutMs >= 0) {
      Sleep(timeoutMs);
      return {};
    }
    std::fputs("nodapex: no terminal to read keys from\n", stderr);
    std::exit(1);
  }
  long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  while (true) {
    InputEvent ev;
    if (Deliver(ev)) return ev;
    CheckForSignal();
    // No wait without need: idle, the program sleeps until a key or a signal.
    long long now = NowMs();
    int wait = -1;
    if (deadline >= 0) {
      if (now >= deadline) return {};
      wait = static_cast<int>(deadline - now);
    }
    ReadTyped(wait);
  }
}

bool TtyTerminal::Deliver(InputEvent& ev) {
  while (!typed_.empty()) {
    TypedInput in = typed_.front();
    typed_.pop_front();
    if (Accept(in, ev)) return true;
  }
  return false;
}

void TtyTerminal::ReadTyped(int waitMs) {
  const int settle = parser_.PendingMs();
  const bool settling = settle >= 0;
  if (settling && (waitMs < 0 || settle < waitMs)) waitMs = settle;
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  int ready = WaitForTerminal(fds, 2, waitMs);
  if (ready < 0 && errno != EINTR && errno != EAGAIN) EndBySignal(SIGHUP);
  long long now = NowMs();
  int elapsed = static_cast<int>(std::min<long long>(now - lastFeedMs_, 1 << 30));
  std::vector<TypedInput> parsed;
  if (ready > 0 && fds[0].revents != 0) {
    char bytes[256];
    long n = ReadTerminal(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      lastFeedMs_ = now;
      parser_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), elapsed, parsed);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The end of input: the terminal went away, as on a hang-up.
      EndBySignal(SIGHUP);
    }
  } else if (settling) {
    lastFeedMs_ = now;
    parser_.Feed({}, elapsed, parsed);
  }
  typed_.insert(typed_.end(), parsed.begin(), parsed.end());
}

bool TtyTerminal::Accept(const TypedInput& in, InputEvent& ev) {
  if (in.kind == TypedInput::Kind::NoSuchCharacter) {
    Bell();  // no code page 437 form: the character cannot be typed
    return false;
  }
  // An answer that came after the probe stopped waiting is no key either;
  // device attributes are never one.
  if (TakeAnswer(in) || in.kind == TypedInput::Kind::DeviceAttributes) return false;
  if (in.kind == TypedInput::Kind::PositionReport && in.key == Key::None) return false;
  if (tooSmall_) return false;  // nothing to act on is shown
  if (in.kind == TypedInput::Kind::MousePress) {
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

void TtyTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  SetEmergencyRestore({}, -1, nullptr);
  SetTerminalSignalHooks({});
  // Stopped and not yet continued, the terminal is the user's already.
  if (suspended_) return;
  // Without an alternate screen the terminal keeps the cleared screen, with
  // the cursor at the top, as the DOS mode set left it.
  bool back = !plain_.rmcup.empty() ? LeaveProgramMode(plain_.sgr0 + plain_.clear + leave_ + plain_.rmcup)
                                    : LeaveProgramMode(plain_.sgr0 + leave_ + plain_.clear);
  // The user's shell would stay without echo: the user is told.
  if (!back)
    std::fprintf(stderr, "nodapex: cannot set the terminal's modes back: %s\n", std::strerror(errno));
}

}  // namespace

void RequireTerminal() {
  const char* missing = !isatty(STDIN_FILENO) ? "input" : !isatty(STDOUT_FILENO) ? "output" : nullptr;
  if (missing == nullptr) return;
  std::fprintf(stderr, "nodapex: needs a terminal: standard %s is not one\n", missing);
  std::exit(1);
}

void RequireTerminalDescription() { UsableCaps(); }

std::unique_ptr<Terminal> OpenTerminal() { return std::make_unique<TtyTerminal>(); }

}  // namespace nodapex
