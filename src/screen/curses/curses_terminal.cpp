#include "screen/curses/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <curses.h>
#include <term.h>  // last: it defines many short macro names

#include "platform/files.h"
#include "platform/signals.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

CursesTerminal* activeTerminal = nullptr;

void RestoreActiveTerminal() {
  if (activeTerminal) activeTerminal->Restore();
}

// The PC numbers its colours blue, green, cyan, red...; curses red, green,
// yellow, blue...: the same colours with bits 0 and 2 swapped.
int CursesColour(int pc) {
  static constexpr int kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kBase[pc & 7] + (pc & 8);
}

// What a terminal without Unicode shows for a code page 437 character: ASCII,
// or the terminal's line-drawing set, which curses falls back to ASCII for
// where the terminal has none.
chtype NarrowGlyph(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return ch;
  switch (ch) {
    case 0: case 255: return ' ';
    // Single and double lines alike.
    case 179: case 186: return ACS_VLINE;                        // │ ║
    case 196: case 205: return ACS_HLINE;                        // ─ ═
    case 218: case 201: case 213: case 214: return ACS_ULCORNER; // ┌ ╔ ╒ ╓
    case 191: case 187: case 184: case 183: return ACS_URCORNER; // ┐ ╗ ╕ ╖
    case 192: case 200: case 212: case 211: return ACS_LLCORNER; // └ ╚ ╘ ╙
    case 217: case 188: case 190: case 189: return ACS_LRCORNER; // ┘ ╝ ╛ ╜
    case 195: case 204: case 198: case 199: return ACS_LTEE;     // ├ ╠ ╞ ╟
    case 180: case 185: case 181: case 182: return ACS_RTEE;     // ┤ ╣ ╡ ╢
    case 194: case 203: case 209: case 210: return ACS_TTEE;     // ┬ ╦ ╤ ╥
    case 193: case 202: case 207: case 208: return ACS_BTEE;     // ┴ ╩ ╧ ╨
    case 197: case 206: case 215: case 216: return ACS_PLUS;     // ┼ ╬ ╫ ╪
    case 176: return ACS_BOARD;                                  // ░
    case 177: case 178: return ACS_CKBOARD;                      // ▒ ▓
    case 219: case 220: case 221: case 222: case 223: case 254:  // █ ▄ ▌ ▐ ▀ ■
      return ACS_BLOCK;
    case 240: return '=';                                        // ≡
    case 249: case 250: return '.';                              // ∙ ·
    case 251: return 'v';                                        // √
    case 248: return ACS_DEGREE;                                 // °
    case 241: return ACS_PLMINUS;                                // ±
    case 242: return ACS_GEQUAL;                                 // ≥
    case 243: return ACS_LEQUAL;                                 // ≤
    case 227: return ACS_PI;                                     // π
    case 156: return ACS_STERLING;                               // £
    case 7: return ACS_BULLET;                                   // •
    case 4: return ACS_DIAMOND;                                  // ♦
    case 24: case 30: return ACS_UARROW;                         // ↑ ▲
    case 25: case 31: return ACS_DARROW;                         // ↓ ▼
    case 26: case 16: return ACS_RARROW;                         // → ►
    case 27: case 17: return ACS_LARROW;                         // ← ◄
    default: break;
  }
  // Letters with accents as their base letters: ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ, áíóúñÑ.
  static constexpr char kLetters80[] = "CueaaaaceeeiiiAAE??ooouuyOU";
  static constexpr char kLettersA0[] = "aiounN";
  if (ch >= 128 && ch <= 154) return static_cast<unsigned char>(kLetters80[ch - 128]);
  if (ch >= 160 && ch <= 165) return static_cast<unsigned char>(kLettersA0[ch - 160]);
  return '?';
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

const char* Capability(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// A capability's bytes without the padding ("$<5>") that only tputs understands.
std::string Unpadded(const char* s) {
  std::string out;
  for (; s && *s; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* end = std::strchr(s, '>');
      if (end) {
        s = end;
        continue;
      }
    }
    out += *s;
  }
  return out;
}

// A terminal the grid can be shown on: one whose description can place the
// cursor, and not a hard-copy or generic type ("dumb").
bool UsableTerminal() {
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return false;
  bool usable = Capability("cup") != nullptr && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  return usable;
}

[[noreturn]] void RefuseTerminal() {
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "nodapex: cannot use the terminal \"%s\"\n", term ? term : "");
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

CursesTerminal::CursesTerminal() {
  std::setlocale(LC_ALL, "");
  wide_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!UsableTerminal()) RefuseTerminal();
  // Curses sets the modes of the output's terminal; so does the program.
  haveShellModes_ = tcgetattr(STDOUT_FILENO, &shellModes_) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) RefuseTerminal();
  set_term(screen);
  cbreak();  // not raw: Ctrl-C and Ctrl-\ stay signals, which restore the terminal and end the program
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // the keypad sends what the terminal description names
  typeahead(-1);         // curses never reads the keyboard: the key parser does
  // Ctrl-S would stop the output until Ctrl-Q, which looks like a hang; the
  // shell's modes, flow control included, come back with endwin.
  struct termios modes;
  if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
  }
  def_prog_mode();
  int cursor = curs_set(1);
  startCursor_ = cursor == ERR ? 1 : cursor;
  shownCursor_ = 1;

  // The terminal reports the mouse; the key parser takes its presses.
  mousemask(BUTTON1_PRESSED | BUTTON2_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED,
            nullptr);

  if (has_colors() && start_color() == OK && COLORS >= 8) {
    use_default_colors();  // the margin around the grid keeps the terminal's own colours
    palette_ = COLORS >= 16 ? Palette::Sixteen : Palette::Eight;
  } else {
    palette_ = Palette::Mono;
  }

  parser_ = KeyParser(EscapeDelayFrom(std::getenv("ESCDELAY")), wide_);
  AddKeysOfTerminal();
  lastFeedMs_ = NowMs();
  CheckSize();
  activeTerminal = this;
  SetTerminalRestorer(RestoreActiveTerminal);
  SetTerminalSignalHooks({OnSuspend, OnResume, OnResize});
  KeepEmergencyRestore();
}

void CursesTerminal::AddKeysOfTerminal() {
  for (const KeyCapability& k : kKeyCapabilities)
    if (const char* seq = Capability(k.name)) parser_.AddSequence(seq, k.key);
}

// What a crash handler writes: attributes off, the cursor on, mouse and
// keypad off, the user's screen back.
void CursesTerminal::KeepEmergencyRestore() {
  std::string bytes;
  for (const char* cap : {"sgr0", "cnorm"}) bytes += Unpadded(Capability(cap));
  if (const char* xm = Capability("XM")) {
    bytes += Unpadded(tiparm(xm, 0));
  } else if (Capability("kmous")) {
    bytes += "\x1b[?1000l";
  }
  for (const char* cap : {"rmkx", "rmcup"}) bytes += Unpadded(Capability(cap));
  SetEmergencyRestore(bytes, STDOUT_FILENO, haveShellModes_ ? &shellModes_ : nullptr);
}

CursesTerminal::~CursesTerminal() {
  Restore();
  if (activeTerminal == this) {
    activeTerminal = nullptr;
    SetTerminalRestorer(nullptr);
  }
}

void CursesTerminal::CheckSize() {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  // 24 rows are enough without the title frame's top edge, which holds nothing.
  tooSmall_ = cols < kScreenCols || rows < kScreenRows - 1;
  short_ = !tooSmall_ && rows < kScreenRows;
  left_ = tooSmall_ ? 0 : (cols - kScreenCols) / 2;
  top_ = tooSmall_ ? 0 : short_ ? -1 : (rows - kScreenRows) / 2;
  fullRedraw_ = true;
}

void CursesTerminal::FollowSize() {
  if (restored_ || isendwin()) return;
  struct winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return;
  resizeterm(ws.ws_row, ws.ws_col);
  CheckSize();
  Redraw();
}

void CursesTerminal::Suspend() {
  if (restored_) return;
  endwin();  // the shell's modes, the user's screen and the cursor come back
  std::fflush(stdout);
}

void CursesTerminal::Resume() {
  if (restored_) return;
  // Stopped without Ctrl-Z, the program finds its terminal as the shell left
  // it; after endwin the next refresh takes it again by itself.
  if (!isendwin()) reset_prog_mode();
  struct winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  CheckSize();
  clearok(curscr, TRUE);
  Redraw();
}

void CursesTerminal::Show(const Grid& grid) {
  if (restored_) return;
  wanted_ = grid;
  Redraw();
}

void CursesTerminal::Redraw() {
  if (tooSmall_) {
    if (fullRedraw_) ShowSizeNotice();
    fullRedraw_ = false;
    return;
  }
  if (fullRedraw_) erase();
  for (int r = FirstShownRow(); r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = wanted_.At(c, r);
      if (fullRedraw_ || !(cell == shown_.At(c, r))) DrawCell(c, r, cell);
    }
  shown_ = wanted_;
  fullRedraw_ = false;
  PlaceCursor();
  refresh();
}

void CursesTerminal::DrawCell(int col, int row, const Cell& cell) {
  const Look& look = LookOf(cell.attr);
  int y = top_ + row - 1, x = left_ + col - 1;
  if (wide_) {
    wchar_t w[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    if (wcwidth(w[0]) == 1) {
      cchar_t cc;
      setcchar(&cc, w, look.attrs, look.pair, nullptr);
      mvadd_wch(y, x, &cc);
      return;
    }
  }
  attr_set(look.attrs, look.pair, nullptr);
  mvaddch(y, x, NarrowGlyph(cell.ch));
  attr_set(A_NORMAL, 0, nullptr);
}

void CursesTerminal::PlaceCursor() {
  const Cursor& c = wanted_.cursor;
  int want = !c.visible ? 0 : c.shape == CursorShape::Block ? 2 : 1;
  move(top_ + std::clamp(c.row, FirstShownRow(), kScreenRows) - 1,
       left_ + std::clamp(c.col, 1, kScreenCols) - 1);
  if (want != shownCursor_) {
    if (curs_set(want) == ERR && want == 2) curs_set(1);
    shownCursor_ = want;
  }
}

void CursesTerminal::ShowSizeNotice() {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  std::string notice = "Nodapex needs a terminal of 80 x 25 (80 x 24 at the least; this one is " +
                       std::to_string(cols) + " x " + std::to_string(rows) +
                       "). Please enlarge the window, or press Ctrl-C to leave.";
  // Broken into lines at blanks, each line centred.
  int width = std::max(1, cols - 2);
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
  attr_set(A_NORMAL, 0, nullptr);
  erase();
  int y = std::max(0, (rows - static_cast<int>(notes.size())) / 2);
  for (const std::string& l : notes) {
    int x = std::max(0, (cols - static_cast<int>(l.size())) / 2);
    mvaddnstr(y++, x, l.c_str(), cols - x);
  }
  curs_set(0);
  shownCursor_ = 0;
  refresh();
}

const CursesTerminal::Look& CursesTerminal::LookOf(std::uint8_t attr) {
  Look& look = looks_[attr];
  if (look.known) return look;
  int fg = attr & 15, bg = attr >> 4;
  switch (palette_) {
    case Palette::Sixteen:
      look.pair = PairFor(CursesColour(fg), CursesColour(bg));
      break;
    case Palette::Eight:
      // Bright foregrounds as bold; backgrounds have only the eight dark colours.
      look.pair = PairFor(CursesColour(fg & 7), CursesColour(bg & 7));
      if (fg >= 8) look.attrs = A_BOLD;
      break;
    case Palette::Mono:
      // Light backgrounds (light grey and the bright colours) reversed, so that
      // input fields and highlights stand out; bright foregrounds bold.
      if (bg == 7 || bg >= 8) look.attrs |= A_REVERSE;
      if (fg >= 9) look.attrs |= A_BOLD;
      break;
  }
  look.known = true;
  return look;
}

short CursesTerminal::PairFor(int fg, int bg) {
  short& pair = pairs_[fg][bg];
  if (pair != 0) return pair;
  if (nextPair_ < COLOR_PAIRS && init_pair(static_cast<short>(nextPair_), static_cast<short>(fg),
                                           static_cast<short>(bg)) == OK) {
    pair = static_cast<short>(nextPair_++);
    return pair;
  }
  // No pair left: the same background with another foreground keeps
  // highlights and fields visible.
  for (int f = 0; f < 16; ++f)
    if (pairs_[f][bg] != 0) return pairs_[f][bg];
  return 0;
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
  if (!restored_) beep();  // curses flashes the screen where there is no bell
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
  if (isendwin()) return;
  attr_set(A_NORMAL, 0, nullptr);
  erase();
  refresh();
  curs_set(startCursor_);
  endwin();
  // Without an alternate screen the terminal keeps the cleared screen, with
  // the cursor at the top, as the DOS mode set left it.
  const char* ca = tigetstr("rmcup");
  const char* clearSeq = tigetstr("clear");
  bool haveCa = ca != nullptr && ca != reinterpret_cast<const char*>(-1) && *ca;
  if (!haveCa && clearSeq != nullptr && clearSeq != reinterpret_cast<const char*>(-1)) {
    putp(clearSeq);
    std::fflush(stdout);
  }
}

std::unique_ptr<Terminal> OpenCursesTerminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace nodapex
