#include "output/offer_netmail.h"

#include "frame/reject_entry.h"
#include "output/peers/proposed_netmail_dir.h"
#include "output/write_netmail_message.h"
#include "platform/dos.h"
#include "platform/paths.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "record/validate_address.h"
#include "screen/menu.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// The first value a loop offers, given the field it edits.
using ProposeProc = void (*)(Text& field);
// Checks the answer in place; clears addressValid when it is refused.
using CheckProc = void (*)(Text& field);

// Zone and net of an address, its words as typed, in the usual form: "1:482/3",
// "1/482/3" and "1:482:3" all give "1:482", "01:$1E2/3" gives "01:$1E2".
Text ZoneAndNet(const AddressParts& address) { return address.zone + ":" + address.net; }

// Update mode proposes the current address's NC, node 0 of its net:
// "1:482/3" proposes "1:482/0". With no current address (the mode menu was
// left without a choice) there is nothing to propose.
void ProposeNcAddress(Text& field) {
  if (!application.isUpdate) {
    field = settings.defaultNcNode;
    return;
  }
  AddressParts current = SplitAddress(application.currentAddress);
  field = current.valid ? ZoneAndNet(current) + "/0" : Text();
}

void ProposeOwnAddress(Text& field) { field = application.currentAddress; }

// Trailing separators go and exactly one comes back, also on a refused
// directory, which is offered again so. "~/" stands for the home directory.
void CheckDirectory(Text& field) {
  field = Strip(ExpandHome(field), 'R', '/');
  if (!DirectoryExists(field)) application.addressValid = false;
  field += '/';
}

void CheckAddress(Text& field) { ValidateAddress(field); }

// One question of the dialog: the hint under it, the prompt, the field it
// edits, the field that keeps the answer as typed, and how it is checked.
struct DialogStep {
  const char* hint;                   // nullptr: the row is only wiped
  const char* prompt;
  Text NodeApplication::*field;
  Text NodeApplication::*asTyped;     // nullptr: none
  ProposeProc propose;                // nullptr: the field keeps what it had
  CheckProc check;
  const char* refusal;
};

const DialogStep kNetmailDirStep = {
    " \xF0 This is the FULL path to your netmail Directory \xF0 ",
    "^ Enter path to your netmail Directory ", &NodeApplication::netmailDir, nullptr, nullptr,
    CheckDirectory, "Directory Does Not Exist"};
const DialogStep kNcAddressStep = {
    " \xF0 This is usually your NET/0  ( IE 482/0 \xF0 ",
    "^ Enter Your Network Coordinators's (NC) Node Number ", &NodeApplication::ncAddress,
    &NodeApplication::sentTo, ProposeNcAddress, CheckAddress, "That is NOT a valid Node Number"};
const DialogStep kOwnAddressStep = {
    nullptr, "^ Enter your current or requested node number ", &NodeApplication::nodeNumber,
    &NodeApplication::sentVia, ProposeOwnAddress, CheckAddress, "That is NOT a valid Node Number"};

// Asks until the answer is accepted; a refusal beeps and says why on row 13.
void AskUntilAccepted(const DialogStep& step) {
  WriteCentred(16, 7, 0, Replicate(80, '\xB1'));
  if (step.hint) WriteCentred(16, 0, 7, step.hint);
  NodeApplication& a = application;
  Text& field = a.*step.field;
  do {
    a.addressValid = true;
    if (step.propose) step.propose(field);
    PromptString(10, 13, kNetmailPromptWidth, step.prompt, kFrameSingle, field);
    if (step.asTyped) a.*step.asTyped = field;
    step.check(field);
    if (!a.addressValid) RejectEntry(0, 13, step.refusal);
  } while (!a.addressValid);
}

// New applicants take the NC's zone and net with the NC's new node number:
// "1:482/0", "1/482/0" and "1:482:0" all give "1:482/999".
void DeriveOwnAddress() {
  NodeApplication& a = application;
  a.sentVia = ZoneAndNet(SplitAddress(a.sentTo)) + "/" + settings.defaultNewNode;
  a.nodeNumber = a.sentVia;
  ReplaceChar(a.nodeNumber, ':', ' ');
  ReplaceChar(a.nodeNumber, '/', ' ');
}

}  // namespace

void OfferNetmail() {
  int topic = ChooseFromMenu(
      {.heading1 = " Would you like me to send this file in a ",
       .heading2 = " message to your NC ?                     ",
       .topics = {" NO WAY DUDE ! I wanna do it.", " Yep! Go ahead I suppose you know how.  "},
       .topRow = 15},
      2);
  if (topic == 0) return;
  ShowCursor();
  if (topic == 1) return;
  ClearArea(1, 25, 80, 25, 0, 7);
  RemoveBox();  // the summary

  application.netmailDir = ProposedNetmailDir();
  AskUntilAccepted(kNetmailDirStep);
  AskUntilAccepted(kNcAddressStep);
  if (application.isUpdate)
    AskUntilAccepted(kOwnAddressStep);
  else
    DeriveOwnAddress();
  WriteNetmailMessage();
}

}  // namespace nodapex
