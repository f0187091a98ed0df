#include "app/node_application.h"
#include "entry/entry.h"
#include "screen/pick_list.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

struct ListEntry {
  const char* text;  // trailing blanks belong to the entry
  const char* flags;
};

const ListEntry kModems[18] = {
    {"2400 Baud", "2400"},
    {"2400 MNP ", "2400,MNP"},
    {"9600 Half Duplex v32", "9600,V29"},
    {"9600 Full Duplex v32", "9600,V32"},
    {"9600 v32/v42", "9600,V32,V42"},
    {"Hayes V9600 ", "9600,H96"},
    {"USR Courier HST [Older]", "9600,HST"},
    {"USR Courier HST [Newer] - HST, ( v42b & MNP Implied )", "9600,H14,V42b"},
    {"USR Courier Dual Standard HST,v32,v42b (9600 v32/14.4 HST)", "9600,H14,V32,V42b"},
    {"USR Courier Dual Standard HST,v32b,v42b (14.4)", "9600,H14,V32b,V42b"},
    {"USR Courier Dual Standard HST,v32b,v42b (16.8)", "9600,H16,V32b,V42b"},
    {"USR Courier Dual Standard HST,v32b,v42b,V34 (28.8 V.Anything)", "9600,V32b,V42b,V34"},
    {"Micron AX/96xx", "9600,MAX"},
    {"Packet Ensemble Protocol (PEP) ", "9600,PEP"},
    {"Compucom Speedmodem", "9600,CSP"},
    {"Generic 14400 v32b/v42b (this covers BOCA's,TwinComms,ETC,ETC) ", "9600,V32b,V42b"},
    {"Generic 28.8 v32b/v42b/v34 (this covers BOCA's,BEC's,ETC,ETC) ", "9600,V32b,V42b,V34"},
    {"Zyxel 14400 V32b/V42b ", "9600,ZYX,V32b,V42b"},
};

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

template <std::size_t N>
std::vector<Text> Texts(const ListEntry (&table)[N]) {
  std::vector<Text> items;
  for (const ListEntry& e : table) items.emplace_back(e.text);
  return items;
}

// Both lists: 16 rows from row 6, no Escape, no marks, no hot letters standing out.
void SetListSettings() {
  ListSettings& s = PickListSettings();
  s.topRow = 6;
  s.rowsShown = 16;
  s.escapeEnds = false;
  s.spaceMarks = false;
  s.hotLetterColour = 7;
}

}  // namespace

void ChooseModem() {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  ClearArea(1, 25, 80, 25, 0, 7);
  std::vector<Text> items = Texts(kModems);
  SetListSettings();
  WriteAt(1, 25, 0, 7, " Please choose your modem type/model ");
  int k = PickFromList(items, 80, 18);
  if (k >= 1 && k <= 18) application.speedFlags = kModems[k - 1].flags;
}

void ChooseMailer() {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  std::vector<Text> items = Texts(kMailers);
  SetListSettings();
  ClearArea(1, 25, 80, 25, 4, 4);
  WriteAt(1, 25, 15, 4, "Choose the correct Mailer! This entry determines your File Request Flags!");
  int k = PickFromList(items, 80, 16);
  if (k < 1 || k > 16) return;
  Text name = kMailers[k - 1].text;
  name = Strip(name, 'A', '=');
  name = Strip(name, 'A', '>');
  name = Strip(name, 'A', '<');
  application.mailerName = name;
  application.extraFlags = kMailers[k - 1].flags;
}

}  // namespace nodapex
