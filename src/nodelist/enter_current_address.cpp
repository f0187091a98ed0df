#include "nodelist/enter_current_address.h"

#include "frame/reject_entry.h"
#include "nodelist/ask_nodelist_location.h"
#include "nodelist/find_sysop_entry.h"
#include "record/node_application.h"
#include "record/validate_address.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

void EnterCurrentAddress() {
  NodeApplication& a = application;
  ShowCursor();
  ClearArea(1, 25, 80, 25, 0, 7);
  // These colours stay for the nodelist's location and the name.
  SetPromptColours(15, 1, 11, 1, 0, 7);
  do {
    a.addressValid = true;
    a.nodeNumber = "";
    a.lookupName = "";
    WriteCentred(10, 1, 7, " Enter FULL Node Number Including ZONE  ie  1:482/3 ");
    PromptString(8, 14, 31, " Enter Your CURRENT Node Number ", 1, a.nodeNumber);
    // Taken before the check: a rejected text stays here until the next pass.
    a.currentAddress = a.nodeNumber;
    a.currentNode = SplitAddress(a.nodeNumber).node;
    ValidateAddress(a.nodeNumber);
    // The message covers the input field exactly.
    if (!a.addressValid) RejectEntry(41, 14, "That is NOT a valid Node Number");
  } while (!a.addressValid);
  AskNodelistLocation();
  FindSysopEntry();
}

}  // namespace nodapex
