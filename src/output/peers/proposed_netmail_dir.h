// The netmail directory the netmail dialog proposes: the one the sysop's
// tosser already uses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/peers/config_reading.h"
#include "output/peers/fidoconfig.h"
#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

// How the tossers' configuration files are reached.
struct TosserConfigAccess {
  ConfigFileReader read;
  EnvironmentLookup environment;
  // The entries of the current directory named `name` in any case, the exact
  // spelling first.
  std::function<std::vector<NativePath>(const std::string& name)> inCurrentDirectory;
  // What tells the files apart, so that each is read once however it is
  // named; without it, a file is known by its path.
  ConfigFileIdentity identify;
  // True when `dir` is a directory this user can create files in.
  std::function<bool(const NativePath& dir)> canCreateFilesIn;
};

// How many characters the netmail dialog's prompts hold: a directory is
// proposed only when the prompt can offer it whole.
constexpr int kNetmailPromptWidth = 60;

// The directory `dir`, as another program's configuration names it, as the
// netmail prompt offers it: with one "/" at its end, a program text. Nothing
// when the prompt could not offer it as it stands: longer than the prompt
// holds with its "/", or with a character a text cannot hold; nor when it is
// relative, since it then names a directory from wherever that program runs,
// which is not known here. Absolute paths and those from "~/" are offered.
std::optional<Text> NetmailDirProposal(std::string dir);

// The directory of the sysop's *.msg netmail area, with one "/" at its end:
// husky's, from the fidoconfig named by FIDOCONFIG or else the first of
// /etc/ftn/config, /etc/fido/config and /usr/local/etc/fido/config that can
// be read; else crashmail's, from the file named by CMCONFIGFILE or else
// crashmail.prefs (in any case) in the current directory; else binkd's
// outbound, when it exists and this user can create files in it; else
// /var/spool/ftn/netmail/. A path that NetmailDirProposal does not offer is
// passed over for the next of these.
Text ProposedNetmailDir(const TosserConfigAccess& access);

// The files and the environment of this system.
TosserConfigAccess SystemConfigAccess();

// The same, from the files and the environment of this system.
Text ProposedNetmailDir();

}  // namespace nodapex
