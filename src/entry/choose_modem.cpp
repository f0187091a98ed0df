#include "entry/choose_modem.h"

#include "entry/list_table.h"
#include "record/node_application.h"
#include "screen/pick_list.h"
#include "screen/screen.h"

namespace nodapex {

// The row count 18 is written again in ChooseModem's range check, so a row added or removed must
// change both.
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

void ChooseModem() {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  ClearArea(1, 25, 80, 25, 0, 7);
  std::vector<Text> items = Texts(kModems);
  SetListSettings();
  WriteAt(1, 25, 0, 7, " Please choose your modem type/model ");
  int k = PickFromList(items, 80, 18);
  // Picks count from 1 and the table from 0: pick 3 takes kModems[2], "9600,V29". A number outside
  // 1 to 18 leaves speedFlags as it was.
  if (k >= 1 && k <= 18) application.speedFlags = kModems[k - 1].flags;
}

}  // namespace nodapex
