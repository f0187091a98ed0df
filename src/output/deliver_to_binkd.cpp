#include "output/deliver_to_binkd.h"

#include <cerrno>

#include "output/build_packet.h"
#include "output/outbound_names.h"
#include "output/peers/proposed_netmail_dir.h"
#include "platform/closing_notes.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/names.h"
#include "platform/spool_files.h"
#include "screen/screen.h"
#include "screen/terminal.h"

namespace nodapex {

namespace {

// How long a session of binkd with the NC is waited for, and how often the
// flags are looked at meanwhile, on the program's clock.
constexpr long long kBusyWaitMs = 10000;
constexpr int kBusyPollMs = 200;
// Numbered directories tried for a copy when every one before holds a copy
// still waiting to be sent.
constexpr int kMostCopyDirectories = 999;
// The directory of the outbound that holds the copies of application files.
constexpr char kCopyDirectory[] = "nodapex";

Text Named(const NativePath& path) { return TextFromNative(path.str()); }

// Holds the NC's busy flag, NNNNnnnn.bsy: created only when nothing is
// there, and given up again while binkd calls the NC (NNNNnnnn.csy). A flag
// held for longer than binkd's session should take ends the run, nothing of
// the node touched.
void HoldBusyFlag(BusyFlag& flag, const NativePath& bsy, const NativePath& csy,
                  const std::optional<FileOwner>& owner) {
  Terminal& clock = CurrentTerminal();
  const long long deadline = clock.NowMs() + kBusyWaitMs;
  while (true) {
    int err = flag.Create(bsy, owner);
    if (err != 0 && err != EEXIST) FatalIoError(IoOp::Create, Named(bsy), bsy, err);
    bool held = err == 0;
    if (held && !PathExists(csy)) return;
    flag.Remove();
    if (clock.NowMs() >= deadline) {
      const NativePath& taken = held ? csy : bsy;
      FatalIoError(IoFailure{dosAccessDenied, "create " + Named(bsy), EEXIST, taken});
    }
    Delay(kBusyPollMs);
  }
}

// A file written for binkd: one replaced keeps its owner, one that is new
// gets `owner`.
ReplaceOptions GivenTo(const std::optional<FileOwner>& owner) {
  ReplaceOptions options;
  options.keepOwner = true;
  if (owner) {
    options.giveOwner = true;
    options.owner = owner->user;
    options.group = owner->group;
  }
  return options;
}

// Copies the file at `from` to `to` (a name that must be free), given to
// `owner`: true when placed, false when the name was taken meanwhile.
bool CopyAsNew(const NativePath& from, const NativePath& to, const std::optional<FileOwner>& owner) {
  InputFile in;
  in.Open(from, Named(from));
  OutputFile out;
  out.Create(to, Named(to), GivenTo(owner));
  char block[8192];
  long n;
  while ((n = in.Read(block, sizeof block)) > 0) out.Write(std::string_view(block, n));
  if (n < 0) in.Fail(IoOp::Read, errno);
  in.Close();
  return out.CloseAsNew(to.Parent(), to.Name(), Named(to));
}

// Puts a copy of the application file where binkd can read and delete it,
// under the name the NC is to get: the outbound's copy directory, or the
// first numbered directory in it where that name is free.
NativePath PlaceCopy(const NativePath& zoneDir, const NativePath& appFile,
                     const std::optional<FileOwner>& owner) {
  const std::string name(appFile.Name());
  NativePath dir = zoneDir / kCopyDirectory;
  MakeDirectory(dir, Named(dir), owner);
  for (int number = 0; number <= kMostCopyDirectories; ++number) {
    NativePath in = number == 0 ? dir : dir / std::to_string(number);
    if (number > 0) MakeDirectory(in, Named(in), owner);
    bool taken = false;
    FindEntry(in, name, &taken);
    if (!taken && CopyAsNew(appFile, in / name, owner)) return in / name;
  }
  NativePath last = dir / std::to_string(kMostCopyDirectories) / name;
  FatalIoError(IoOp::Create, Named(last), last, EEXIST);
}

// Writes the packet made at `made` under the first free name from the one of
// that time on.
NativePath PlacePacket(const NativePath& zoneDir, const std::string& bytes, const DateTime& made,
                       const std::optional<FileOwner>& owner) {
  std::uint32_t number = PacketNumber(made);
  OutputFile out;
  NativePath path = zoneDir / PacketName(number);
  out.Create(path, Named(path), GivenTo(owner));
  out.Write(bytes);
  while (!out.CloseAsNew(zoneDir, PacketName(number), Named(zoneDir / PacketName(number)))) ++number;
  return out.Path();
}

// Adds `lines` to the flow file at `path`, whose bytes stay as they were:
// the whole file is written anew and put in place complete.
void AddToFlowFile(const NativePath& path, const std::vector<std::string>& lines,
                   const std::optional<FileOwner>& owner) {
  std::string bytes;
  ReadFileHere(path, Named(path), kWholeFileLimit, bytes);
  // A file that ends its lines with CR LF goes on so.
  const char* end = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += end;
  for (const std::string& line : lines) bytes += line + end;
  OutputFile out;
  out.Create(path, Named(path), GivenTo(owner));
  out.Write(bytes);
  out.Close();
}

std::string AddressText(std::uint16_t zone, std::uint16_t net, std::uint16_t node) {
  return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
}

}  // namespace

std::optional<BinkdOutbound> BinkdOutboundAt(const Text& dir, const TosserConfigAccess& access) {
  std::optional<BinkdOutbound> binkd = FindBinkdOutbound(access);
  if (!binkd) return std::nullopt;
  NativePath configured = RealPath(NativePath(binkd->path));
  NativePath accepted = RealPath(ResolveName(dir));
  if (configured.empty() || configured != accepted) return std::nullopt;
  return binkd;
}

std::optional<BinkdOutbound> BinkdOutboundAt(const Text& dir) {
  return BinkdOutboundAt(dir, SystemConfigAccess());
}

BinkdDelivery DeliverToBinkd(const BinkdOutbound& outbound, const MessageHeader& header,
                             const std::string& text, const NativePath& appFile) {
  const NativePath base(outbound.path);
  const std::optional<FileOwner> owner = OwnerOf(base);
  const NativePath zoneDir(ZoneDirectory(outbound.path, outbound.defaultZone, header.destZone));
  if (!(zoneDir == base)) MakeDirectory(zoneDir, Named(zoneDir), owner);

  const std::string node = NodeFileBase(header.destNet, header.destNode);
  BusyFlag busy;
  HoldBusyFlag(busy, zoneDir / (node + ".bsy"), zoneDir / (node + ".csy"), owner);
  NativePath copy = PlaceCopy(zoneDir, appFile, owner);
  const DateTime made = LocalDateTime();
  NativePath packet = PlacePacket(zoneDir, BuildPacket(header, text, made), made, owner);
  // "^": binkd deletes each file once it is sent, the flow file once it
  // lists nothing more.
  AddToFlowFile(zoneDir / (node + ".flo"), {"^" + packet.str(), "^" + copy.str()}, owner);
  busy.Remove();

  BinkdDelivery delivery{std::string(packet.Name()), zoneDir.str() + "/"};
  const std::string nc = AddressText(header.destZone, header.destNet, header.destNode);
  AddClosingNote("nodapex: the message for " + nc + " is in binkd's outbound " +
                 PrintableName(delivery.directory));
  if (!BinkdCallsNode(outbound, header.destZone, header.destNet, header.destNode))
    AddClosingNote("nodapex: binkd calls no node it does not know: add \"node " + nc + "@" +
                   PrintableName(outbound.domain) + " HOST\" (the NC's host) to " +
                   PrintableName(outbound.configFile));
  return delivery;
}

}  // namespace nodapex
