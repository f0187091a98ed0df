#include "entry/choose_mailer.h"

#include "entry/list_table.h"
#include "record/node_application.h"
#include "screen/pick_list.h"
#include "screen/screen.h"

namespace nodapex {

// The size 16 is repeated in the PickFromList call and the range check below, so all three change
// together.
const ListEntry kMailers[16] = {
    {"FrontDoor <= 1.99b", "XA"},
    {"FrontDoor => 2.01", "XA"},
    {"Dutchie 2.90B", "XB"},
    {"Dutchie 2.90c", "XA"},
    {"BinkleyTern <= 2.0", "XB"},
    {"BinkleyTerm => 2.1", "XA"},
    {"D'Bridge => 1.30", "XX"},
    {"Tims", "XA"},
    {"Opus 1.1", "XC"},
    {"Opus 1.03", "XR"},
    {"SeaDog", "XP"},
    {"Fido > 12m", "XW"},
    {"Tabby", "XW"},
    {"InterMail 2.01 =>", "XX"},
    {"Fruity Dog (No Flags will be used)", ""},
    {"Other      (No Flags will be used)", ""},
};

void ChooseMailer() {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  std::vector<Text> items = Texts(kMailers);
  SetListSettings();
  ClearArea(1, 25, 80, 25, 4, 4);
  WriteAt(1, 25, 15, 4, "Choose the correct Mailer! This entry determines your File Request Flags!");
  int k = PickFromList(items, 80, 16);
  // A choice outside the table leaves mailerName and extraFlags as they were.
  if (k < 1 || k > 16) return;
  Text name = kMailers[k - 1].text;
  name = Strip(name, 'A', '=');
  name = Strip(name, 'A', '>');
  name = Strip(name, 'A', '<');
  application.mailerName = name;
  application.extraFlags = kMailers[k - 1].flags;
}

}  // namespace nodapex
