#include "entry/enter_system_information.h"

#include <iterator>

#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen/form.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// Whether F10 asks for a field; the record's list of required fields decides.
enum Need : bool { kOptional = false, kRequired = true };

struct InfoField {
  const char* label;  // 20 characters, at column 3
  Text NodeApplication::*field;
  Need need;
  char picture;
  int width;
  const char* message;
};

// Field n stands on row 7 + n; its up and left neighbour is the one before,
// its down and right neighbour the one after, 10 and 1 following each other.
constexpr InfoField kInfoFields[10] = {
    {" BBS Name           ", &NodeApplication::bbsName, kRequired, '*', 56,
     " \xF0 Enter the BBS Name that will appear in the Nodelist \xF0 "},
    {" SysOp Name         ", &NodeApplication::sysopName, kRequired, '*', 56,
     " \xF0 Enter your name as it will appear in the nodelist \xF0 "},
    {" Date of Birth      ", &NodeApplication::birthDate, kRequired, '*', 56,
     " \xF0 Enter your date of birth (this is for our records only ) \xF0 "},
    {" BBS Phone          ", &NodeApplication::bbsPhone, kRequired, '#', 14,
     " \xF0 Enter your BBS/mailer phone number DON'T FORGET ! area code \xF0 "},
    {" Voice Phone        ", &NodeApplication::voicePhone, kRequired, '#', 14,
     " \xF0 Enter your Voice phone number DON'T FORGET ! area code \xF0 "},
    {" Mailing Address    ", &NodeApplication::mailingAddress, kOptional, '*', 56,
     " \xF0 Enter your mailing address (for our records only) [optional] \xF0 "},
    {" City               ", &NodeApplication::city, kRequired, '*', 56,
     " \xF0 Enter your city (do not abbreviate) \xF0 "},
    {" State              ", &NodeApplication::state, kRequired, '!', 2,
     " \xF0 Enter your state \xF0"},
    {" Zip Code           ", &NodeApplication::zipCode, kRequired, '*', 56,
     " \xF0 Enter your zip code number \xF0 "},
    {" Referred By        ", &NodeApplication::referredBy, kOptional, '*', 56,
     " \xF0 Enter the name of the person that recommended you \xF0 [Optional]"},
};

// The table says what the F10 check does: a field is required here exactly
// when the record lists it so, and every field it lists is on the form.
constexpr bool NeedsAgreeWithTheRecord() {
  int required = 0;
  for (const InfoField& f : kInfoFields) {
    if ((f.need == kRequired) != IsRequiredField(f.field)) return false;
    if (f.need == kRequired) ++required;
  }
  return required == static_cast<int>(std::size(kRequiredFields));
}
static_assert(NeedsAgreeWithTheRecord());

const char* const kCheckMark = "\xFB";  // √
const char* const kWrongEntry = " \xF0 There appears to be something wrong with this entry \xF0 ";

}  // namespace

bool IsUnpublishedPhone(const Text& phone) { return Upper(phone) == Upper(kUnpublishedPhone); }

bool BbsPhoneAccepted(const Text& phone, bool freeFormPhone) {
  return freeFormPhone || phone.length() == 14 || IsUnpublishedPhone(phone);
}

namespace {

void PrefillFields() {
  NodeApplication& a = application;
  if (!a.isUpdate) {
    a.bbsName = "";
    a.sysopName = "";
    a.city = "";
    a.state = "";
    a.referredBy = "";
    a.bbsPhone = "1-";
    a.voicePhone = "1-";
    a.mailingAddress = "\xFA";
  } else {
    a.voicePhone = "1-";
    a.mailingAddress = "\xFA";
    a.referredBy = "";
    ReplaceChar(a.bbsName, '_', ' ');
    ReplaceChar(a.city, '_', ' ');
    // The nodelist's location ends in the state: "Dallas_TX".
    int n = WordCount(a.city);
    a.state = ExtractWords(a.city, n, 1);
    a.city = ExtractWords(a.city, 1, n - 1);
    if (IsUnpublishedPhone(a.bbsPhone)) a.bbsPhone = kUnpublishedPhone;
  }
  if (settings.freeFormPhone) {
    // A system listed without a phone keeps saying so.
    if (!IsUnpublishedPhone(a.bbsPhone)) a.bbsPhone = "";
    a.voicePhone = "";
  }
  a.birthDate = "";
  a.zipCode = "";
}

// Marks the label of a refused entry for the wait, then clears the mark.
void RefuseEntry(const Text& message, int markRow) {
  WriteCentred(20, 15, 4, message);
  WriteAt(20, markRow, 14, 1, kCheckMark);
  WaitForKey(3000);
  WriteAt(20, markRow, 1, 1, " ");
}

}  // namespace

void CheckFieldOnEntry(std::uint8_t& targetField, std::uint8_t& /*redisplay*/) {
  const NodeApplication& a = application;
  WriteCentred(20, 7, 0, Replicate(80, '\xB1'));
  if (targetField == 10)
    WriteCentred(22, 15, 4, " = Please ensure all information is correct before saving = ");
  else
    WriteCentred(22, 7, 0, Replicate(60, '\xB1'));
  if (targetField == 3 && WordCount(a.sysopName) != 2) {
    RefuseEntry(" \xF0 You MUST use your FIRST and LAST Name. One Word Names Are not Permitted \xF0 ", 9);
    targetField = 2;
  }
  if (targetField == 5 && !BbsPhoneAccepted(a.bbsPhone, settings.freeFormPhone)) {
    RefuseEntry(kWrongEntry, 11);
    targetField = 4;
  }
  if (targetField == 6 && a.voicePhone.length() != 14 && !settings.freeFormPhone) {
    RefuseEntry(kWrongEntry, 12);
    targetField = 5;
  }
}

void EnterSystemInformation() {
  PrefillFields();
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  ClearArea(1, 25, 80, 25, 0, 7);
  DrawBox(2, 7, 80, 18, 14, 1, kFrameShadow);
  do {
    application.formComplete = true;
    Create_Tables(1);
    Create_Fields(10);
    Activate_Table(1);
    Set_Escape_Finishes(false);
    Set_Field_Options(kAutoAdvance);
    Set_Field_Entry_Hook(CheckFieldOnEntry);
    // Not a slip: an update names the sysop as the nodelist search did, and
    // every pass starts from that name again, so a name changed in a pass
    // that F10 found incomplete is set back; only the pass that completes the
    // form keeps a change.
    if (application.isUpdate) application.sysopName = application.lookupName;
    Set_Form_Colours(15, 4, 0, 7, 0, 7);
    for (int id = 1; id <= 10; ++id) {
      int previous = id == 1 ? 10 : id - 1;
      int next = id == 10 ? 1 : id + 1;
      Add_Field(id, previous, next, previous, next, 23, 7 + id);
      Add_Message(id, 0, 20, kInfoFields[id - 1].message);
    }
    WriteAt(1, 25, 0, 7, " Press F10 when Done or ESC to Abort ");
    for (int id = 1; id <= 10; ++id) WriteAt(3, 7 + id, 7, 1, kInfoFields[id - 1].label);
    // Guide lines carry the short fields' grey band on to column 78.
    WriteAt(37, 11, 0, 7, Replicate(42, '\xFA'));
    WriteAt(37, 12, 0, 7, Replicate(42, '\xFA'));
    WriteAt(25, 15, 0, 7, Replicate(54, '\xFA'));
    for (int id = 1; id <= 10; ++id) {
      const InfoField& f = kInfoFields[id - 1];
      Add_Text_Field(id, &(application.*f.field), Replicate(f.width, f.picture));
    }
    // The BBS phone takes the nodelist's word for none, letters and all.
    Add_Field_Word(4, kUnpublishedPhone);
    Run_Form(1);
  } while (!application.formComplete);
}

}  // namespace nodapex
