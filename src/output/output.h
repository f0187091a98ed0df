// What the run produces: the application file and the netmail message.
#pragma once

#include "text/text.h"

namespace nodapex {

// The application file's base name: the sysop's second word, at most 8
// characters, "NewUser" when there is none.
Text DeriveFileBase(const Text& sysopName);
// The nodelist-format line for the record, with `node` as its number.
Text BuildNodelistLine(const Text& node);
// Writes fileBase + ".App", shows the summary, then offers to send it.
void WriteApplicationFile();
// Offers to post the application as netmail.
void OfferNetmail();

}  // namespace nodapex
