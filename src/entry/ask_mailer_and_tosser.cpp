#include "entry/ask_mailer_and_tosser.h"

#include "entry/flags_asked_about.h"
#include "record/node_application.h"
#include "record/nodelist_flags.h"
#include "screen/menu.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// Adds a nodelist flag to extraFlags, with a comma when there are flags already.
void AppendFlag(const char* flag) {
  Text& flags = application.extraFlags;
  flags = flags.empty() ? Text(flag) : flags + "," + flag;
}

// The yes/no question menus: two topics side by side, hot letters, margin 15.
bool AnswerIs(const char* heading1, const char* heading2, const char* yes, const char* no,
              int wanted) {
  HideCursor();
  ClearArea(1, 25, 80, 25, 0, 7);
  int topic = ChooseFromMenu({.heading1 = heading1,
                              .heading2 = heading2,
                              .topics = {yes, no},
                              .topicsPerRow = 2,
                              .sideMargin = 15},
                             1);
  return topic == wanted;
}

// Adds "CM" when the mailer is up all day.
void AskContinuousMail() {
  if (AnswerIs(" Will your mailer be up 24 hrs a day,", " or in other words continues mail (CM)",
               " Yes ", " No ", 1))
    AppendFlag(kContinuousMailFlag);
}

// Adds "MO" when no BBS is attached.
void AskBbsAttached() {
  if (AnswerIs("Is there a BBS attached to the Mailer", "", " Yes ", " No  ", 2))
    AppendFlag(kMailOnlyFlag);
}

}  // namespace

void AskMailerAndTosser() {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  application.tosserName = "";
  SetPromptColours(15, 1, 11, 1, 0, 7);
  ClearArea(1, 25, 80, 25, 0, 7);
  WriteCentred(17, 0, 7, " \xF0 IE.. Qecho, Gecho, Tosscan, Fmail, etc... \xF0 ");
  PromptString(1, 14, 40, " What Mail Tosser are you using ", 1, application.tosserName);
  FillArea(1, 5, 80, 24, 7, 0, '\xB1');
  WriteCentred(17, 0, 7, " \xF0 Ie Front Door 2.02, Binkley, D'Bridge \xF0 ");
  Text mailer = application.mailerName;
  PromptString(15, 14, 46, "^ What is your Mailer/Frontend Name and Version ", 1, mailer);
  application.mailerName = mailer;
  FillArea(1, 5, 80, 23, 7, 0, '\xB1');
  AskContinuousMail();
  AskBbsAttached();
  // The answers have given their flags; the entry's others stay after them.
  application.keptFlags = KeptFlags(application.entryFlags, FlagsAskedAbout());
}

}  // namespace nodapex
