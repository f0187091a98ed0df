#include "nodelist/find_sysop_entry.h"

#include "nodelist/nodelist_line.h"
#include "nodelist/search_nodelist.h"
#include "record/node_application.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

void FindSysopEntry() {
  NodeApplication& a = application;
  FillArea(7, 13, 80, 17, 7, 0, '\xB1');
  PromptString(15, 14, 48, "^  Enter Your Name As it Appears in the Nodelist  ", 1, a.lookupName);
  // It covers the field and stays after the search.
  WriteAt(16, 14, 4, 7, "          Looking for you in the Nodelist       ");
  UpdateScreen();
  NodelistSearch found = SearchNodelistFile(a.nodelistBase, SearchKey(a.lookupName));
  if (found.outcome != NodelistSearch::kMatch) {
    Beep();
    return;
  }
  EntryFields fields = TakeEntryFields(found.line);
  a.bbsName = fields.bbsName;
  a.city = fields.city;
  a.sysopName = fields.sysopName;
  a.bbsPhone = fields.bbsPhone;
  a.entryFlags = EntryFlags(found.wholeLine);
}

}  // namespace nodapex
