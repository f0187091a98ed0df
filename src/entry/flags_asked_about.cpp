#include "entry/flags_asked_about.h"

#include "entry/ask_mailer_and_tosser.h"
#include "entry/choose_mailer.h"
#include "entry/choose_modem.h"
#include "record/nodelist_flags.h"

namespace nodapex {

namespace {

void AddOnce(std::vector<Text>& flags, const Text& flag) {
  for (const Text& f : flags)
    if (SameFlag(f, flag)) return;
  flags.push_back(flag);
}

}  // namespace

std::vector<Text> FlagsAskedAbout() {
  std::vector<Text> flags;
  for (const ListEntry& modem : kModems) {
    std::vector<Text> given = SplitFlags(modem.flags);
    // The first is the speed, a field of its own.
    for (std::size_t i = 1; i < given.size(); ++i) AddOnce(flags, given[i]);
  }
  for (const ListEntry& mailer : kMailers)
    for (const Text& flag : SplitFlags(mailer.flags)) AddOnce(flags, flag);
  AddOnce(flags, kContinuousMailFlag);
  AddOnce(flags, kMailOnlyFlag);
  return flags;
}

}  // namespace nodapex
