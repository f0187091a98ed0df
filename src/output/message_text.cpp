#include "output/message_text.h"

#include "record/copyright_notice.h"
#include "record/version.h"

namespace nodapex {

namespace {

void Line(std::string& out, const Text& line) {
  out += line.str();
  out += "\r\n";
}

}  // namespace

std::string MessageText(const NodeApplication& a, const SettingsBlock& s) {
  std::string out;
  Line(out, "");
  Line(out, "\x01PID: Nodapex v" NODAPEX_VERSION);
  Line(out, a.isUpdate ? "RE: Node Number Change Request" : "RE: New Node Number Request");
  Line(out, "");
  Line(out, "Dear Network Coordinator :");
  Line(out, "");
  if (a.isUpdate) {
    Line(out, "Attached to this message is a request for a change my Nodelist entry. Please");
    Line(out, "contact me if there is anything else required of me to submit.");
  } else {
    Line(out, "Attached to this message is my request for a node number to your net. Please");
    Line(out, "contact me if there is anything else required of me to submit. If you have a");
    Line(out, "NET policy or HELP file for new nodes, please forward it to me. Thank you!");
  }
  Line(out, "");
  Line(out, a.nodelistLine);
  Line(out, "");
  Line(out, " Regards ");
  Line(out, "   " + a.sysopName);
  Line(out, "");
  Line(out, "");
  Line(out, "--- " + s.networkName + " " + kCopyrightNotice);
  Line(out, "");
  Line(out, "");
  return out;
}

}  // namespace nodapex
