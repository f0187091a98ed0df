// The record of the run: everything the screens learn, read and fill.
#pragma once

#include "text/text.h"

namespace nodapex {

// Each field says what it holds and which screens write it. Texts hold code
// page 437, at most 255 characters.
struct NodeApplication {
  // Update of an existing entry (true) or a new application; ModeMenu.
  bool isUpdate = false;
  // Update mode: the address typed, exactly (1:482/3); EnterCurrentAddress.
  Text currentAddress;
  // Its third word once ":" and "/" are blanks (3); EnterCurrentAddress.
  Text currentNode;
  // Changes meaning during a run: the current address as typed, then the same
  // with blanks for ":" and "/" (1 482 3), EnterCurrentAddress; the node
  // number for new applicants (defaultNewNode, 999) before the application
  // file, RunApplication; the applicant's own address with blanks (1 482 999),
  // OfferNetmail; and, in a new application, defaultNewNode again once the
  // message has its addresses, WriteNetmailMessage.
  Text nodeNumber;
  // The name looked up in the nodelist: emptied by EnterCurrentAddress, typed
  // in FindSysopEntry; update mode's form takes the sysop name from it.
  Text lookupName;
  // The nodelist's directory and base name as typed, AskNodelistLocation;
  // once found, the name of the file found, LocateNodelist.
  Text nodelistBase;
  // The system's name: in update mode the nodelist entry's, underscores kept,
  // FindSysopEntry; then the information form, which turns "_" into blanks.
  Text bbsName;
  // The sysop's first and last name: the entry's, FindSysopEntry; the form
  // (which in update mode starts every pass from lookupName).
  Text sysopName;
  Text birthDate;  // free text; the form
  // The data phone, or "-Unpublished-" for none: the entry's, FindSysopEntry;
  // the form.
  Text bbsPhone;
  Text voicePhone;  // the form
  // The postal address, optional: the form, which starts it as "·"; the
  // application file turns each "·" into a blank.
  Text mailingAddress;
  // The city: in update mode first the entry's whole location (Dallas_TX),
  // FindSysopEntry; the form splits off the state and edits it; the
  // application file removes its commas.
  Text city;
  Text state;       // the form, in capitals
  Text zipCode;     // the form
  Text referredBy;  // the form, optional
  // Speed and modem flags (9600,V32b,V42b); ChooseModem.
  Text speedFlags;
  // The file request flag, ChooseMailer; then "CM" and "MO",
  // AskMailerAndTosser; comma-separated, possibly empty.
  Text extraFlags;
  // Update mode: the entry's flags after its speed, as listed
  // (XA,IBN,INA:bbs.example.org,U,ENC); FindSysopEntry.
  Text entryFlags;
  // Update mode: those of entryFlags that no list or question gives, which the
  // nodelist line keeps after the answers' (IBN,INA:bbs.example.org,U,ENC);
  // AskMailerAndTosser. Empty in a new application.
  Text keptFlags;
  // The mailer's name and version: proposed by ChooseMailer, edited in
  // AskMailerAndTosser.
  Text mailerName;
  Text tosserName;  // the mail tosser's name; AskMailerAndTosser
  // The netmail directory, ending in exactly one "/" once accepted; OfferNetmail.
  Text netmailDir;
  // The NC's address with blanks for ":" and "/" (1 482 0); OfferNetmail.
  Text ncAddress;
  // The NC's address as typed (1:482/0); OfferNetmail.
  Text sentTo;
  // The applicant's own address as typed (update) or derived (new
  // application: 1:482/999); OfferNetmail.
  Text sentVia;
  // The line in nodelist format; WriteApplicationFile, and again
  // WriteNetmailMessage.
  Text nodelistLine;
  // The application file's base name from the sysop's second word;
  // WriteApplicationFile, and again WriteNetmailMessage.
  Text fileBase;

  // Working flags by which the screens signal each other.
  // Set at each pass of the information form; cleared by the F10 check of
  // KeyHook when a required field is empty.
  bool formComplete = false;
  // The verdict on the last address typed, and also on the netmail directory:
  // set before each answer, cleared by ValidateAddress or the directory check.
  bool addressValid = false;
  // The quit confirmation is on the screen: KeyHook lets Escape through to it.
  bool quitDialogOpen = false;
  // LocateNodelist found the nodelist file (not the sysop's entry in it).
  bool entryFound = false;
};

// The one instance, zero-filled at start.
extern NodeApplication application;

// The fields that the information form requires: F10 finds the form
// incomplete while any of them is empty. The mailing address and "referred
// by" may stay empty.
inline constexpr Text NodeApplication::*kRequiredFields[] = {
    &NodeApplication::bbsName,    &NodeApplication::sysopName, &NodeApplication::birthDate,
    &NodeApplication::bbsPhone,   &NodeApplication::voicePhone, &NodeApplication::city,
    &NodeApplication::state,      &NodeApplication::zipCode,
};

constexpr bool IsRequiredField(Text NodeApplication::*field) {
  for (Text NodeApplication::*required : kRequiredFields)
    if (required == field) return true;
  return false;
}

}  // namespace nodapex
