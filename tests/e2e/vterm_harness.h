// End-to-end tests: a program run in a pseudo-terminal whose output goes
// through libvterm, so a test reads the screen as a terminal would show it.
//
//   TerminalSession s(TOOLKIT_DEMO_BINARY);
//   ASSERT_TRUE(s.WaitForText(25, "Toolkit demo"));
//   s.SendKey(PcKey::F10);
//   ASSERT_TRUE(s.WaitForText(11, "KEY 1 4400"));
//   EXPECT_EQ(s.Fg(20, 6), 14);
//
// Columns and rows count from 1, as on the program's own screen. Nothing here
// sleeps: every wait polls the pseudo-terminal until a condition holds, and
// fails with a dump of the screen when it does not within the timeout.
//
// The programs under test may be another machine's, run through an emulator
// (make cross): every start of one goes through ProgramCommand, and every
// bound on a wait through WaitBoundMs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "temp_dir.h"

struct VTerm;
struct VTermScreen;

namespace nodapex::e2e {

using testing::ReadFile;
using testing::TempDir;

// The terminal types the program is tried under: xterm-256color in UTF-8,
// the terminal of most users, and without Unicode (LANG=C) xterm with eight
// colours, GNU screen, the Linux console and a VT100 without colours. The
// two xterms have the "rep" of a character run, the other three do not.
struct TerminalType {
  const char* term;
  const char* lang;
  bool colours;  // the sixteen or eight colours; else reverse and bold only
  bool unicode;
};
inline constexpr TerminalType kTerminalTypes[] = {
    {"xterm-256color", "C.UTF-8", true, true}, {"xterm", "C", true, false},
    {"screen", "C", true, false},              {"linux", "C", true, false},
    {"vt100", "C", false, false},
};

// The monotonic clock, in milliseconds: for the deadline of a wait.
long long NowMs();

// A bound on a wait, in milliseconds, for programs that may run under an
// emulator: `ms` times NODAPEX_E2E_TIME_SCALE from the environment (a whole
// number, 1 when unset). A bound is the most a condition may take, never a
// pause, so a larger one costs nothing where the condition comes sooner.
int WaitBoundMs(int ms);

// The command line that starts the program `binary` with `args`: the binary
// itself, or the wrapper that runs it when the programs under test are
// another machine's (NODAPEX_E2E_LAUNCHER, set by make cross).
std::vector<std::string> ProgramCommand(const std::string& binary,
                                        const std::vector<std::string>& args = {});
// True when the programs under test are another machine's, run under an
// emulator: signals reach them through the emulator's own numbering, and a
// library of this machine cannot be preloaded into them.
bool ProgramsEmulated();
// The same as one line for a shell (tmux's, GNU screen's), each word quoted.
std::string ProgramShellCommand(const std::string& binary,
                                const std::vector<std::string>& args = {});
// `word` quoted for the shell.
std::string ShellQuoted(const std::string& word);
// Settings for the program's environment that preload libfaketime into it,
// its clock and so its waits running twenty times as fast as real time: for
// a test that must see a wait of seconds through. None when libfaketime is
// not installed; the program then waits in real time.
std::vector<std::pair<std::string, std::string>> FastClock();

struct RunOptions {
  std::vector<std::string> args;
  // Where the program runs; empty: a fresh temporary directory of the session's.
  std::string workDir;
  // Files put into a fresh directory before the program starts: name, bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // Set for the program, over TERM=xterm-256color, LANG=LC_ALL=C.UTF-8 and a
  // FIDOCONFIG naming no file (CMCONFIGFILE unset).
  std::vector<std::pair<std::string, std::string>> env;
  int cols = 80, rows = 25;
  // Start the program with hang-up, interrupt, terminate and window-size
  // signals blocked, as some job runners start their children.
  bool signalsBlocked = false;
  // Standard input from a second pseudo-terminal, one that is not the
  // program's controlling terminal: closing it (HangUpInput) ends the input
  // without a hang-up signal.
  bool separateInput = false;
  // No core file when a signal kills the program.
  bool noCoreDump = false;
  // The most address space the program may take, in bytes; 0 for no limit.
  std::size_t memoryLimit = 0;
  // The largest file the program may write, in bytes (ulimit -f); 0 for no limit.
  std::size_t fileSizeLimit = 0;
  // A directory that the program sees as /etc/binkd, binkd's configuration
  // in it. The machine's own binkd configuration is never seen: where the
  // system lets a test have mounts of its own (as root), the program runs
  // with every place of it covered (see BinkdE2e for what needs this).
  std::string binkdConfigDir;
  // The terminal answers what the program asks of it (its cursor's
  // position, CSI 6 n; its secondary device attributes, CSI > c) as
  // libvterm does, at once, on the program's terminal; false for a terminal
  // that answers nothing.
  bool answers = true;
  // A terminal that ignores "repeat the character before" (CSI n b): the
  // sequence is taken out of what the program writes before libvterm reads it.
  bool dropRepeat = false;
  // A command line run in the program's place, which runs the program
  // itself (a multiplexer: tmux, GNU screen), given whole; the binary and
  // the arguments are then not started by the session.
  std::vector<std::string> host;

  // Runs the program as that terminal type, in its locale.
  static RunOptions On(const TerminalType& type) {
    RunOptions o;
    o.env = {{"TERM", type.term}, {"LANG", type.lang}, {"LC_ALL", type.lang}};
    return o;
  }
};

// Why the program cannot be run with mounts of its own here (see
// RunOptions::binkdConfigDir), or "" when it can.
const std::string& WhyNoPrivateMounts();
// True when the program sees the machine's own binkd configuration: one is
// there and no mounts can cover it. What the program proposes then depends
// on the machine.
bool MachineBinkdConfigShown();

// Keys as an xterm sends them, in the keypad and cursor modes the program set.
enum class PcKey {
  Enter, Escape, Tab, ShiftTab, Backspace,
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};

class TerminalSession {
 public:
  explicit TerminalSession(const std::string& binary, RunOptions options = {});
  // Kills the program if it still runs.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The directory the program runs in.
  const std::string& Dir() const { return dir_; }

  // Input. An Escape is told from Alt with a letter only by the pause behind
  // it: wait for what it does before sending the next key.
  void SendKeys(std::string_view bytes);
  void SendText(std::string_view utf8) { SendKeys(utf8); }
  void SendKey(PcKey key);
  void SendAlt(char letter);
  // A press and release of a mouse button (1 left, 2 middle, 3 right, 4 and 5
  // the wheel) at a terminal position, in the encoding the program asked for.
  void Click(int col, int row, int button = 1);
  // Changes the terminal's size; the program gets SIGWINCH.
  void Resize(int cols, int rows);
  // Sends a signal to the program.
  void Signal(int sig);
  // Closes the separate input terminal (RunOptions::separateInput).
  void HangUpInput();
  // Sets the terminal's modes as a shell does when it gets the terminal back
  // from a stopped job: canonical input with echo, flow control on.
  void ShellModes();
  // True when the terminal's flow control (Ctrl-S, Ctrl-Q) is on.
  bool FlowControl() const;
  // Shows `bytes` on the terminal as if another program had written them.
  void ShowOnTerminal(std::string_view bytes);

  // Reads output until `condition` holds; false (and a test failure naming
  // `what`, with the screen) when the timeout passes or the program ends first.
  // Every timeout here is scaled by WaitBoundMs.
  bool WaitFor(const std::function<bool()>& condition, const std::string& what,
               int timeoutMs = 3000);
  // Waits until `condition`, which looks at the program itself (what it waits
  // in, what it holds open) rather than at its output, holds: it is looked at
  // again shortly, since no output marks the change.
  bool WaitForState(const std::function<bool()>& condition, const std::string& what,
                    int timeoutMs = 3000);
  // Waits until row `row` contains `text` (UTF-8).
  bool WaitForText(int row, const std::string& text, int timeoutMs = 3000);
  // Waits until some row contains `text`.
  bool WaitForScreenText(const std::string& text, int timeoutMs = 3000);
  // Reads what output there is, without waiting.
  void Pump();
  // Every byte the program has written so far, repeats included where the
  // terminal drops them.
  const std::string& Output() const { return output_; }

  // The screen as the terminal shows it.
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  std::string CellText(int col, int row) const;  // UTF-8; a blank for an empty cell
  std::string Row(int row) const;
  bool ScreenContains(const std::string& text) const;
  // The rows one after another: a line longer than a row reads on across the
  // next.
  std::string Shown() const;
  // Colours as PC colour numbers (0 black, 1 blue, 4 red, 14 yellow...), when
  // the program used the terminal's sixteen indexed colours; -1 for the
  // terminal's default colour, -2 for any other.
  int Fg(int col, int row) const;
  int Bg(int col, int row) const;
  bool Bold(int col, int row) const;
  bool Reverse(int col, int row) const;
  int CursorCol() const;
  int CursorRow() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  // The screen, numbered rows, and the cursor, for failure messages.
  std::string Dump() const;

  // Waits for the program to end: its exit code, 128 + the signal that ended
  // it, or -1 (and a test failure) when it still runs after the timeout.
  int WaitExit(int timeoutMs = 3000);
  bool Exited() const { return exited_; }
  // Waits until the program has stopped (Ctrl-Z, SIGSTOP), reading its output
  // meanwhile; false (and a test failure) when it has not within the timeout.
  bool WaitStopped(int timeoutMs = 3000);
  // The signal that killed the program, 0 when it exited by itself.
  int KilledBy() const { return killedBy_; }
  // The program's process id, to look at it in /proc.
  int Pid() const { return pid_; }

 private:
  friend struct SessionCallbacks;
  bool ReadOutput(int timeoutMs);  // false when nothing came
  bool Reap();
  void WriteToProgram(std::string_view bytes);
  // What libvterm sends back: keys typed, or its answers to the program.
  void FromTerminal(std::string_view bytes);
  // Hands the program's output to libvterm, without the repeats where the
  // terminal drops them.
  void ToTerminal(const char* bytes, std::size_t size);

  std::unique_ptr<TempDir> ownDir_;
  std::string dir_;
  int master_ = -1;
  int inputMaster_ = -1;  // the separate input terminal, -1 when none
  int pid_ = -1;
  int killedBy_ = 0;
  int pidFd_ = -1;
  bool hungUp_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
  int cols_, rows_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool answers_ = true;
  bool dropRepeat_ = false;
  bool typing_ = false;    // libvterm's output is keys being typed, else its answers
  std::string output_;     // all the program wrote
  std::string held_;       // the start of a control sequence, until its end is read
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

}  // namespace nodapex::e2e
