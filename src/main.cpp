// Nodapex: prepares a FidoNet node number application or nodelist update.
#include "app/run_application.h"
#include "record/message_header.h"
#include "record/settings_block.h"
#include "platform/signals.h"
#include "screen/curses/curses_terminal.h"
#include "screen/screen.h"

int main(int, char**) {
  using namespace nodapex;
  LoadSettings();
  ClearMessageHeader();
  RequireTerminal();
  InstallSignalHandlers();
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal();
  SetTerminal(terminal.get());
  RunApplication();
}
