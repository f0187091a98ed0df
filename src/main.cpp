// Nodapex: prepares a FidoNet node number application or nodelist update.
#include "app/run_application.h"
#include "config/run_configuration.h"
#include "record/message_header.h"
#include "record/settings_block.h"
#include "platform/signals.h"
#include "screen/curses/curses_terminal.h"
#include "screen/screen.h"

int main(int argc, char** argv) {
  using namespace nodapex;
  LoadSettings();
  ClearMessageHeader();
  InstallSignalHandlers();
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal();
  SetTerminal(terminal.get());
  if (argc > 1 && Upper(Text(argv[1])) == Text("/C")) RunConfiguration();
  RunApplication();
}
