#include "output/write_application_file.h"

#include <cerrno>

#include "output/derive_file_base.h"
#include "output/offer_netmail.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "record/build_nodelist_line.h"
#include "record/copyright_notice.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// "≡ " and a label of 17 characters and ": ": 21 characters before the value.
Text Detail(const char* label, const Text& value) {
  return Text("\xF0 ") + PadRight(label, 17, ' ') + ": " + value;
}

// The summary's text runs from column 7 to column 75, inside the box's frame.
constexpr int kSummaryRoom = 69;

void ShowSummary(const Text& fileName) {
  const bool update = application.isUpdate;
  FillArea(1, 5, 80, 24, 7, 0, '\xB1');
  DrawBox(5, 6, 76, 13, 14, 1, kFrameShadow);
  // A long directory gives up its start for "...", as the closing box does.
  Text lead = " A file " + fileName + " has been created in ";
  Text dir = ShortenAtStart(CurrentDirectory().str(), kSummaryRoom - lead.length() - 1);
  WriteAt(7, 7, 15, 1, lead + dir + ".");
  WriteAt(7, 8, 15, 1, " This file can now be imported to your Netmail Editor and sent to");
  WriteAt(7, 9, 15, 1,
          Text(" your NC as your node number ") + (update ? "update" : "request") +
              ". DO NOT \"File Attach\" or send");
  WriteAt(7, 10, 15, 1, " " + fileName + " without a message to inform the NC that that you have");
  WriteAt(7, 11, 15, 1, " sent it. Failure to do so could cause a delay in proccessing your ");
  WriteAt(7, 12, 15, 1,
          update ? " request for an update to your Nodelist entry."
                 : " application for a Node Number.");
}

// The letter to the NC and the applicant's details, down to the line under them.
void WriteLetter(OutputFile& out, const NodeApplication& a) {
  out.WriteLine("Dear Network Coordinator,");
  out.WriteLine("");
  out.WriteLine(" I have read the network policy and agree to it's contents.");
  out.WriteLine(" I will also setup a node number as assigned to me for the exchange");
  out.WriteLine(" of echomail. ");
  out.WriteLine("");
  out.WriteLine("My system Information is as follows ");
  out.WriteLine("");
  out.WriteLine(Detail("System/BBS Name", a.bbsName));
  out.WriteLine(Detail("System Operator", a.sysopName));
  out.WriteLine(Detail("Date of Birth", a.birthDate));
  out.WriteLine(Detail("Data Phone", a.bbsPhone));
  out.WriteLine(Detail("Voice Phone", a.voicePhone));
  out.WriteLine(Detail("Mailing Address", a.mailingAddress));
  out.WriteLine(Detail("City State", a.city + "," + a.state));
  out.WriteLine(Detail("Zip", a.zipCode));
  out.WriteLine(Detail("Refered By", a.referredBy));
  out.WriteLine(Detail("Mailer Used", a.mailerName));
  out.WriteLine(Detail("Mail Tosser", a.tosserName));
  out.WriteLine("");
  out.WriteLine("--- " + settings.networkName + " " + kCopyrightNotice);
  out.WriteLine("");
}

// The questionnaire's answers (Temp.QA), when there are any: copied into the
// application file, and deleted once that is in place.
class Answers {
 public:
  // Copies the answers into `out` behind a blank line; nothing when there are
  // none. Someone else may have left the file in a directory handed out, and
  // it is deleted once copied: it is read only when it is a regular file
  // reached without a link, and anything else at the name (a link, a FIFO, a
  // directory, a device) counts as no answers and is left as it is. Of a file
  // larger than any the program reads whole, the whole lines within that
  // size are copied, and a line says the rest was not.
  void CopyInto(OutputFile& out) {
    if (!FileExists("Temp.QA")) return;
    // Named once, as found: the file deleted is the very one copied in, even
    // where names in another case stand beside it.
    NativePath file = ResolveName("Temp.QA");
    if (!reader_.TryOpen(file, TextFromNative(file.str()), OpenRule::NoLink, kWholeFileLimit)) {
      if (NoRegularFile(errno)) return;
      reader_.Fail(IoOp::Open, errno);
    }
    file_ = file;
    out.WriteLine("");
    Text line;
    while (reader_.ReadLine(line)) out.WriteLine(line);
    // Read by the NC, who can ask for the rest.
    if (reader_.Cut())
      out.WriteLine(Centre("\xFE The rest of Temp.QA was not copied: the file is too large \xFE",
                           78, '\xC4'));
  }
  // Closes and deletes the answers copied.
  void Delete() {
    if (file_.empty()) return;
    reader_.Close();
    DeleteFile(file_);
  }

 private:
  NativePath file_;
  TextFileReader reader_;
};

}  // namespace

void WriteApplicationFile() {
  NodeApplication& a = application;
  a.fileBase = DeriveFileBase(a.sysopName);
  OutputFile out;
  out.Create(a.fileBase + ".App");
  // The form starts an address as the prompt's padding "·"; the letter
  // shows blanks there.
  ReplaceChar(a.mailingAddress, '\xFA', ' ');
  WriteLetter(out, a);
  // Commas separate the fields of the nodelist line: none is left in the city.
  a.city = Strip(a.city, 'A', ',');
  a.nodelistLine = BuildNodelistLine(a);
  out.WriteLine(a.nodelistLine);
  Answers answers;
  answers.CopyInto(out);
  out.Close();
  answers.Delete();
  // The name as the file system holds it after the write.
  ShowSummary(TextFromNative(std::string(out.Path().Name())));
  OfferNetmail();
}

}  // namespace nodapex
