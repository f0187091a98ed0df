// Nodapex: prepares a FidoNet node number application or nodelist update.
#include "app/mode_menu.h"
#include "config/settings_block.h"
#include "platform/files.h"
#include "screen/curses/curses_terminal.h"
#include "screen/screen.h"
#include "text/text.h"

int main(int argc, char** argv) {
  using namespace nodapex;
  LoadSettings();
  InstallSignalHandlers();
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal();
  SetTerminal(terminal.get());
  // Only the first argument counts.
  Text first = argc > 1 ? Upper(Text(argv[1])) : Text();
  (void)first;
  RunApplication();
}
