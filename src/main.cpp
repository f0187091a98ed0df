// Nodapex: prepares a FidoNet node number application or nodelist update.
#include "app/answer_help_or_version.h"
#include "app/run_application.h"
#include "config/run_configuration.h"
#include "platform/output_file.h"
#include "record/message_header.h"
#include "record/settings_block.h"
#include "platform/signals.h"
#include "screen/tty/tty_terminal.h"
#include "screen/screen.h"

int main(int argc, char** argv) {
  using namespace nodapex;
  // "--help" and "--version" are answered, and a mistyped option refused,
  // before anything touches the terminal or the current directory.
  if (argc > 1 && AnswerHelpOrVersion(argv[1])) return 0;
  if (argc > 1 && RefuseUnknownOption(argv[1])) return kUsageError;
  const bool configuration = argc > 1 && Upper(Text(argv[1])) == Text("/C");
  LoadSettings();
  ClearMessageHeader();
  RequireTerminal();
  // An unusable terminal is told before anything is made in the directory.
  RequireTerminalDescription();
  // Before the first file is made: a signal then removes it too.
  InstallSignalHandlers();
  // A sysop never fills in every screen for a directory that takes no file.
  // The configuration mode finds its file only later, and asks little.
  if (!configuration) RequireWritableCurrentDirectory();
  CheckForSignal();  // one that came meanwhile ends the run before the terminal is taken
  std::unique_ptr<Terminal> terminal = OpenTerminal();
  SetTerminal(terminal.get());
  if (configuration) RunConfiguration();
  RunApplication();
}
