#include "output/write_netmail_message.h"

#include <algorithm>
#include <string>

#include "output/build_message_header.h"
#include "output/deliver_to_binkd.h"
#include "output/derive_file_base.h"
#include "output/message_date_text.h"
#include "output/message_numbering.h"
#include "output/message_text.h"
#include "output/split_message_addresses.h"
#include "platform/dos.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "record/build_nodelist_line.h"
#include "record/message_header.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen/screen.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

// The subject field holds 71 characters and a byte 0.
constexpr std::size_t kSubjectRoom = 71;
// The text of the closing box runs from column 7 to column 74.
constexpr int kBoxRoom = 68;
// FTS-0001 attributes: Private, FileAttached, KillSent and Local.
constexpr std::uint16_t kAttributes = 0x0191;
// In a packet, without the two bits that only the sender's own system acts
// on (KillSent, Local).
constexpr std::uint16_t kPackedAttributes = 0x0011;

// `lead` and the native `path`, the path's start given up for "..." when the
// whole would not fit the box.
Text FitInBox(const Text& lead, const std::string& path) {
  std::string shown;
  Utf8ToCp437(path, shown);
  return lead + ShortenAtStart(shown, kBoxRoom - lead.length());
}

// Row 12 of the closing box: the addresses as typed. Where the row would run
// past the box, each address that does not fit its share of the room is
// shortened at its end, so that its zone and net stay readable; an address
// that needs less than its share leaves the rest to the other.
Text SentToRow(const Text& to, const Text& via) {
  const Text lead = " It was sent to Node Number ", middle = " Via Node Number ";
  const int room = kBoxRoom - lead.length() - middle.length();
  if (to.length() + via.length() <= room) return lead + to + middle + via;
  const int toRoom = std::min(to.length(), std::max(room / 2, room - via.length()));
  return lead + ShortenAtEnd(to.str(), toRoom) + middle + ShortenAtEnd(via.str(), room - toRoom);
}

void ShowClosingBox(const Text& row11, const Text& row12, const Text& row13, const Text& row14) {
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  DrawBox(5, 10, 75, 15, 14, 1, kFrameShadow);
  WriteAt(7, 11, 15, 1, row11);
  WriteAt(7, 12, 15, 1, row12);
  WriteAt(7, 13, 15, 1, row13);
  WriteAt(7, 14, 15, 1, row14);
  WriteCentred(18, 0, 7, " \xF0 Press any key or wait 5 seconds \xF0 ");
  WaitForKey(5000);
}

// The application file's name as the disk holds it; as the program names it
// where even its path could not be told.
Text AppNameOf(const NativePath& attach) {
  if (attach.empty()) return application.fileBase + ".App";
  return TextFromNative(std::string(attach.Name()));
}

Text SendItYourself(const NativePath& attach) {
  return " Send " + AppNameOf(attach) + " to your NC with your netmail editor instead.";
}

// A tosser takes a file attach subject as a list of names separated by
// blanks or commas, and reads no more than the field holds: such a path would
// reach the NC as a message without its file. So would a path that cannot
// be told at all (the system names no current directory longer than it can
// return).
bool AttachPathFails(const NativePath& attach) {
  const std::string& path = attach.str();
  return path.empty() || path.size() > kSubjectRoom ||
         path.find_first_of(" ,") != std::string::npos;
}

void RefuseAttachPath(const NativePath& attach) {
  bool tooLong = attach.empty() || attach.str().size() > kSubjectRoom;
  ShowClosingBox(
      tooLong ? " No message was written: a file attach names at most 71 characters,"
              : " No message was written: a tosser splits a file attach at blanks",
      tooLong ? " and the path of your application file is longer:"
              : " and commas, and the path of your application file holds one:",
      FitInBox(" ", attach.str()), SendItYourself(attach));
}

void RefuseNoFreeNumber(const NativePath& attach, const std::string& typedDir) {
  ShowClosingBox(" No message was written: the netmail directory has no free message",
                 " number (32767 is the last one):", FitInBox(" ", typedDir),
                 SendItYourself(attach));
}

// The closing box of a message written: `row11` says where it is; the
// addresses it went by and the request to review the application follow.
void ShowMessageCreated(const Text& row11, const NativePath& attach) {
  const NodeApplication& a = application;
  ShowClosingBox(row11, SentToRow(a.sentTo, a.sentVia),
                 " Please Review " + AppNameOf(attach) +
                     " to insure all the information is correct",
                 " if it is not please delete the above message and rerun Nodapex");
}

// The name the program gives message file `number`: the netmail directory as
// typed with the file behind it.
Text MessageName(int number) { return application.netmailDir + Text(MessageFileName(number)); }

// The message as binkd sends it: a packet in its outbound, the application
// file beside it. The NC gets the file by its bare name; the applicant's
// path means nothing there.
void SendThroughBinkd(const BinkdOutbound& binkd, const NativePath& attach,
                      const std::string& text) {
  MessageHeader packed = messageHeader;
  packed.subject = AppNameOf(attach);
  packed.attribute = kPackedAttributes;
  NativePath app = attach.empty() ? ResolveName(application.fileBase + ".App") : attach;
  BinkdDelivery sent = DeliverToBinkd(binkd, packed, text, app);
  ShowMessageCreated(
      FitInBox(" Message " + Text(sent.packetName) + " has been Created in ", sent.directory),
      attach);
}

// Fills the message header: from the applicant to the NC, the application
// file at `attach` attached, dated now.
void FillMessageHeader(const MessageAddresses& m, const NativePath& attach) {
  MessageHeader& h = messageHeader;
  h.fromName = LeftChars(application.sysopName, 35);
  h.toName = "NetWork Coordinator";
  // The tosser reads the path as it stands: native bytes, not code page 437.
  h.subject = LeftChars(Text(attach.str()), kSubjectRoom);
  h.dateTime = MessageDateText(LocalDateTime());
  h.timesRead = 0;
  h.destZone = static_cast<std::uint16_t>(m.ncZone);
  h.origZone = static_cast<std::uint16_t>(m.ownZone);
  h.destNode = static_cast<std::uint16_t>(m.ncNode);
  h.origNode = static_cast<std::uint16_t>(m.ownNode);
  h.cost = 0;
  h.origNet = static_cast<std::uint16_t>(m.ownNet);
  h.destNet = static_cast<std::uint16_t>(m.ncNet);
  h.replyTo = 0;
  h.attribute = kAttributes;
  h.nextReply = 0;
}

}  // namespace

void WriteNetmailMessage() {
  NodeApplication& a = application;
  a.fileBase = DeriveFileBase(a.sysopName);
  MessageAddresses m = SplitMessageAddresses(a.ncAddress, a.nodeNumber);
  if (!a.isUpdate) a.nodeNumber = settings.defaultNewNode;
  a.nodelistLine = BuildNodelistLine(a);

  // The tosser opens the attached file by this path: absolute, "/" between
  // its parts, in the case the file system holds, native bytes.
  const NativePath attach = AbsolutePath(a.fileBase + ".App");
  FillMessageHeader(m, attach);
  std::string header = BuildMessageHeader(messageHeader, kludgeText);
  const std::string text = MessageText(a, settings);

  // A *.msg in binkd's outbound would never leave the machine: binkd sends
  // packets and the files its flow files list.
  if (std::optional<BinkdOutbound> binkd = BinkdOutboundAt(a.netmailDir)) {
    SendThroughBinkd(*binkd, attach, kludgeText.str() + text);
    return;
  }
  if (AttachPathFails(attach)) {
    RefuseAttachPath(attach);
    return;
  }
  // The directory as typed is converted for the screen, and found on disk
  // once; every file below is named from what was found.
  const std::string typedDir = NativeName(a.netmailDir);
  const NativePath dir = ResolveName(a.netmailDir);
  // Read once: a name the numbering did not count (a directory, a link) is
  // still taken, and is stepped over with the rest.
  const MessageNumbering numbering(dir);
  int number = numbering.FreeFrom(numbering.Highest() + 1);
  if (number == 0) {
    RefuseNoFreeNumber(attach, typedDir);
    return;
  }
  bool placed = true;
  {
    OutputFile out;
    out.Create(dir / MessageFileName(number), MessageName(number));
    out.Write(header);
    out.Write(text);
    // A message that appeared meanwhile (a tosser, a second run) is never
    // replaced: the next free number is taken.
    while (placed && !out.CloseAsNew(dir, MessageFileName(number), MessageName(number)))
      placed = (number = numbering.FreeFrom(number + 1)) != 0;
  }  // a message left unplaced goes with its temporary file
  if (!placed) {
    RefuseNoFreeNumber(attach, typedDir);
    return;
  }
  ShowMessageCreated(
      FitInBox(" Message " + IntToText(number) + ".msg has been Created in ", typedDir), attach);
}

}  // namespace nodapex
