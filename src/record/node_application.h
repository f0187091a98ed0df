// The record of the run: everything the screens learn, read and fill.
#pragma once

#include "text/text.h"

namespace nodapex {

struct NodeApplication {
  bool isUpdate = false;
  Text currentAddress;
  Text currentNode;
  Text nodeNumber;
  Text lookupName;
  Text nodelistBase;
  Text bbsName;
  Text sysopName;
  Text birthDate;
  Text bbsPhone;
  Text voicePhone;
  Text mailingAddress;
  Text city;
  Text state;
  Text zipCode;
  Text referredBy;
  Text speedFlags;
  Text extraFlags;
  Text mailerName;
  Text tosserName;
  Text netmailDir;
  Text ncAddress;
  Text sentTo;
  Text sentVia;
  Text nodelistLine;
  Text fileBase;

  // Working flags by which the screens signal each other.
  bool formComplete = false;
  bool addressValid = false;
  bool quitDialogOpen = false;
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
