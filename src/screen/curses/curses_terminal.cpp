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
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <curses.h>
#include <term.h>  // last: it defines many short macro names

#include "platform/files.h"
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

// Sequences that terminals commonly send for these keys, taken as well when the
// terminal description names others: a wrong TERM then still gives F10 and the
// cursor keys.
struct ExtraKey {
  const char* seq;
  int code;
};
const ExtraKey kExtraKeys[] = {
    {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},   {"\x1bOH", KEY_HOME},   {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},
    {"\x1b[F", KEY_END},    {"\x1bOF", KEY_END},    {"\x1b[4~", KEY_END},   {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
    {"\x1b[Z", KEY_BTAB},
    {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
    {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)}, {"\x1b[18~", KEY_F(7)}, {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)},
};

// The curses code of a key the terminal description names, or 0.
int KeyOfCapability(const char* cap) {
  const char* seq = tigetstr(cap);
  if (seq == nullptr || seq == reinterpret_cast<const char*>(-1)) return 0;
  int code = key_defined(seq);
  return code > 0 ? code : 0;
}

int EscDelayMs() {
  const char* env = std::getenv("ESCDELAY");
  if (env && *env) {
    char* end = nullptr;
    long ms = std::strtol(env, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  // Long enough that a key sequence split by a slow SSH link is not read as
  // Escape and the rest, short enough that Escape alone feels immediate.
  return 100;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  std::setlocale(LC_ALL, "");
  wide_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "nodapex: cannot use the terminal \"%s\"\n", term ? term : "");
    std::exit(1);
  }
  set_term(screen);
  cbreak();  // not raw: Ctrl-C stays an interrupt, which restores the terminal and ends the program
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(EscDelayMs());
  int cursor = curs_set(1);
  startCursor_ = cursor == ERR ? 1 : cursor;
  shownCursor_ = 1;

  mouseinterval(0);  // a press is a click at once; no waiting for the release
  mousemask(BUTTON1_PRESSED | BUTTON2_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED,
            nullptr);

  if (has_colors() && start_color() == OK && COLORS >= 8) {
    use_default_colors();  // the margin around the grid keeps the terminal's own colours
    palette_ = COLORS >= 16 ? Palette::Sixteen : Palette::Eight;
  } else {
    palette_ = Palette::Mono;
  }

  for (const ExtraKey& k : kExtraKeys)
    if (key_defined(k.seq) == 0) define_key(k.seq, k.code);
  ctrlHome_ = KeyOfCapability("kHOM5");
  ctrlEnd_ = KeyOfCapability("kEND5");
  ctrlPgUp_ = KeyOfCapability("kPRV5");
  ctrlPgDn_ = KeyOfCapability("kNXT5");

  CheckSize();
  activeTerminal = this;
  SetTerminalRestorer(RestoreActiveTerminal);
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
  tooSmall_ = cols < kScreenCols || rows < kScreenRows;
  left_ = tooSmall_ ? 0 : (cols - kScreenCols) / 2;
  top_ = tooSmall_ ? 0 : (rows - kScreenRows) / 2;
  fullRedraw_ = true;
}

// Curses learns of a new window size from SIGWINCH, and a signal that comes
// while it is between reads can go unnoticed; so the size is also asked of
// the terminal whenever a wait runs out.
void CursesTerminal::FollowSize() {
  struct winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return;
  resizeterm(ws.ws_row, ws.ws_col);
  CheckSize();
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
  for (int r = 1; r <= kScreenRows; ++r)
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
  move(top_ + std::clamp(c.row, 1, kScreenRows) - 1, left_ + std::clamp(c.col, 1, kScreenCols) - 1);
  if (want != shownCursor_) {
    if (curs_set(want) == ERR && want == 2) curs_set(1);
    shownCursor_ = want;
  }
}

void CursesTerminal::ShowSizeNotice() {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  std::string notice = "Nodapex needs a terminal of at least 80 x 25 (this one is " +
                       std::to_string(cols) + " x " + std::to_string(rows) +
                       "). Please enlarge the window.";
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
  if (ms > 0) napms(ms);
}

void CursesTerminal::FlushInput() {
  if (!restored_) flushinp();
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
  // A window size change that comes just before curses starts to wait is
  // seen only when it reads again; so no wait is longer than this.
  constexpr long long kResizeLookMs = 250;
  long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  while (true) {
    long long wait = deadline < 0 ? kResizeLookMs : std::clamp(deadline - NowMs(), 0LL, kResizeLookMs);
    wtimeout(stdscr, static_cast<int>(wait));
    wint_t wch = 0;
    int status = wget_wch(stdscr, &wch);
    if (status == ERR) {
      FollowSize();
      if (deadline >= 0 && NowMs() >= deadline) return {};
      // A read fails at once when the terminal has gone; end as on a hang-up.
      struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
      if (::poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) raise(SIGHUP);
      continue;
    }
    InputEvent ev;
    if (Decode(status, static_cast<unsigned>(wch), ev) && !tooSmall_) return ev;
  }
}

bool CursesTerminal::Decode(int status, unsigned wch, InputEvent& ev) {
  if (status == KEY_CODE_YES) {
    int code = static_cast<int>(wch);
    KeyCode key = Key::None;
    switch (code) {
      case KEY_RESIZE:
        CheckSize();
        Redraw();
        return false;
      case KEY_MOUSE: return DecodeMouse(ev);
      case KEY_UP: key = Key::Up; break;
      case KEY_DOWN: key = Key::Down; break;
      case KEY_LEFT: key = Key::Left; break;
      case KEY_RIGHT: key = Key::Right; break;
      case KEY_HOME: case KEY_A1: case KEY_FIND: key = Key::Home; break;
      case KEY_END: case KEY_C1: case KEY_SELECT: key = Key::End; break;
      case KEY_PPAGE: case KEY_A3: key = Key::PgUp; break;
      case KEY_NPAGE: case KEY_C3: key = Key::PgDn; break;
      case KEY_IC: key = Key::Ins; break;
      case KEY_DC: key = Key::Del; break;
      case KEY_ENTER: key = Key::Enter; break;
      case KEY_BACKSPACE: key = Key::Backspace; break;
      case KEY_BTAB: key = Key::ShiftTab; break;
      default:
        if (code >= KEY_F(1) && code <= KEY_F(10))
          key = static_cast<KeyCode>(Key::F1 + ((code - KEY_F(1)) << 8));
        else if (code == ctrlHome_) key = Key::CtrlHome;
        else if (code == ctrlEnd_) key = Key::CtrlEnd;
        else if (code == ctrlPgUp_) key = Key::CtrlPgUp;
        else if (code == ctrlPgDn_) key = Key::CtrlPgDn;
        break;
    }
    if (key == Key::None) return false;
    ev = InputEvent::Of(key);
    return true;
  }
  KeyCode key;
  switch (wch) {
    case 27: key = AfterEscape(); break;
    case '\r': case '\n': key = Key::Enter; break;
    case 8: case 127: key = Key::Backspace; break;
    case '\t': key = Key::Tab; break;
    default:
      if (wch < 32) {
        key = static_cast<KeyCode>(wch);  // Ctrl with a letter, as the BIOS gave it
      } else {
        int c = UnicodeToCp437(static_cast<char32_t>(wch));
        if (c < 0) {
          Bell();  // no code page 437 form: the character cannot be typed
          return false;
        }
        key = static_cast<KeyCode>(c);
      }
      break;
  }
  if (key == Key::None) return false;
  ev = InputEvent::Of(key);
  return true;
}

// After an Escape: a letter at once behind it is Alt with the letter, "0" is
// F10 (many terminal emulators keep F10 for their own menu), and the rest of a
// sequence no key is known for is dropped. Anything else stays for the next read.
KeyCode CursesTerminal::AfterEscape() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  int status = wget_wch(stdscr, &next);
  if (status == ERR) return Key::Esc;
  if (status == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
    return Key::Esc;
  }
  if (next == '0') return Key::F10;
  if (next == '[') {
    // A control sequence: parameters and intermediates up to the final byte.
    wint_t c = 0;
    while (wget_wch(stdscr, &c) == OK && c >= 0x20 && c <= 0x3F) {
    }
    return Key::None;
  }
  if (next == 'O') {
    wint_t c = 0;
    if (wget_wch(stdscr, &c) == ERR) return AltKey('O');
    return Key::None;
  }
  if (next < 128) {
    KeyCode alt = AltKey(static_cast<char>(next));
    if (alt != Key::None) return alt;
  }
  unget_wch(static_cast<wchar_t>(next));
  return Key::Esc;
}

bool CursesTerminal::DecodeMouse(InputEvent& ev) {
  MEVENT me;
  if (getmouse(&me) != OK) return false;
  MouseEvent m;
  if (me.bstate & BUTTON1_PRESSED) m.button = MouseEvent::Left;
  else if (me.bstate & BUTTON3_PRESSED) m.button = MouseEvent::Right;
  else if (me.bstate & BUTTON2_PRESSED) m.button = MouseEvent::Middle;
  else if (me.bstate & BUTTON4_PRESSED) m.button = MouseEvent::WheelUp;
  else if (me.bstate & BUTTON5_PRESSED) m.button = MouseEvent::WheelDown;
  else return false;
  m.col = me.x - left_ + 1;
  m.row = me.y - top_ + 1;
  if (!Grid::Inside(m.col, m.row)) return false;
  ev = InputEvent::Of(m);
  return true;
}

void CursesTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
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
