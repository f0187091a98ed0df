#include "app/answer_help_or_version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/output_file.h"
#include "platform/paths.h"
#include "record/version.h"

namespace nodapex {

static const char kUsage[] =
    "Usage: nodapex [/C]\n"
    "       nodapex --help | -h | --version\n"
    "\n"
    "Prepares an application for a FidoNet node number, or a request to change\n"
    "your present nodelist entry, for your Network Coordinator (NC). Run it in\n"
    "the directory that holds your files, in a terminal of at least 80 x 24; it\n"
    "asks for your details screen by screen.\n"
    "\n"
    "  /C          configuration mode, for an NC: stores the network's name, the\n"
    "              phone style, the NC's address and the new node number in the\n"
    "              copy of the program named nodapex in the current directory\n"
    "              (else along PATH), to hand prepared copies to applicants\n"
    "  -h, --help  show this text\n"
    "  --version   show the program's version, copyright and licence notice\n"
    "\n"
    "Files in the current directory (names in any letter case):\n"
    "  Intro.txt, Info.txt  shown to a new applicant, if present\n"
    "  Nodapex.ext          the NC's own questions, one a line, if present\n"
    "  Temp.QA              the answers to them, copied into the application\n"
    "  NAME.App             the application for the NC, named after you\n"
    "Elsewhere: the nodelist, read to update your entry, and a netmail message\n"
    "N.msg with the application attached, written to your netmail directory;\n"
    "the directory proposed is read from your tosser's configuration (husky's\n"
    "fidoconfig or crashmail.prefs), else from binkd's (/etc/binkd/binkd.cfg).\n"
    "Into binkd's outbound the message goes as a packet, with a copy of the\n"
    "application, in the NC's flow file, for binkd to send; binkd's stock\n"
    "outbound serves only root or the user ftn, and binkd calls the NC only with\n"
    "a node line for it (node 1:482/0@fidonet HOST) or a defnode.\n"
    "\n"
    "More in the manual page: man nodapex\n";

// NODAPEX_VERSION must be a string literal, as it is joined to its neighbours at compile time.
static const char kVersion[] =
    "Nodapex " NODAPEX_VERSION "\n"
    "Copyright (C) 2026 The Nodapex Developers\n"
    "This is free software; see the source for copying conditions. There is NO warranty.\n";

bool AnswerHelpOrVersion(const char* argument) {
  const char* answer = nullptr;
  if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
    answer = kUsage;
  } else if (std::strcmp(argument, "--version") == 0) {
    answer = kVersion;
  } else {
    // Nothing has been printed at this point, so the caller can go on to treat the argument
    // otherwise.
    return false;
  }
  WriteStandardOutput(answer);
  return true;
}

bool RefuseUnknownOption(const char* argument) {
  if (argument[0] != '-') return false;
  std::string_view usage(kUsage);
  std::string refusal = "nodapex: unknown option '" + PrintableName(argument) + "'\n" +
                        std::string(usage.substr(0, usage.find('\n') + 1)) +
                        "Try 'nodapex --help' for more information.\n";
  // The status says it all where standard error is gone.
  std::fputs(refusal.c_str(), stderr);
  std::fflush(stderr);
  return true;
}

}  // namespace nodapex
