#include "nodelist/ask_nodelist_location.h"

#include "nodelist/locate_nodelist.h"
#include "record/node_application.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

void AskNodelistLocation() {
  FillArea(7, 13, 80, 17, 7, 0, '\xB1');
  do {
    WriteCentred(10, 1, 7, " Enter Only the DIRECTORY and FILENAME do NOT enter FILE EXTENSION ");
    // After a failed search the field offers the text typed, without ".*".
    PromptString(15, 14, 48, "^  Enter Location (dir) and Name of your Nodelist  ", 1,
                 application.nodelistBase);
    LocateNodelist();
  } while (!application.entryFound);
}

}  // namespace nodapex
