// The netmail offer and its three questions, through the scripted terminal.

#include "output/offer_netmail.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "app_fixture.h"
#include "frame/key_hook.h"
#include "record/message_header.h"
#include "screen/prompt.h"
#include "scoped_variable.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::ListDir;
using testing::TempDir;

const char* const kDirHint = " ≡ This is the FULL path to your netmail Directory ≡ ";
const char* const kNcHint = " ≡ This is usually your NET/0  ( IE 482/0 ≡ ";

// The summary of the application file is up when the offer starts; the
// current directory holds the application and a netmail directory.
class NetmailDialogTest : public AppTest {
 protected:
  void Prepare() override {
    application.sysopName = "John Smith";
    FillArea(1, 5, 80, 24, 7, 0, '\xB1');
    DrawBox(5, 6, 76, 13, 14, 1, kFrameShadow);
  }
  void SetUp() override {
    AppTest::SetUp();
    mkdir("netmail", 0755);
    testing::WriteFile("Smith.App", "the application");
  }
  // Empties the prompt's field, types `text` and Enter.
  void Answer(const std::string& text) {
    term.Add(Key::End);
    for (int i = 0; i < 60; ++i) term.Add(Key::Backspace);
    term.Type(text);
    term.Add(Key::Enter);
  }
  // Runs the offer until the script runs dry at a prompt.
  void RunUntilTheScriptEnds() { EXPECT_THROW(OfferNetmail(), ScriptExhausted); }
  TempDir dir;
  testing::NoTosserConfiguration noTosser;
};

TEST_F(NetmailDialogTest, DeclinedOrLeftTheOfferWritesNothing) {
  for (ScriptItem answer : {ScriptItem('N'), ScriptItem('n'), Click(40, 18, MouseEvent::Right)}) {
    Fresh();
    term.Add(answer);
    OfferNetmail();
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(ListDir("netmail"), "");
    EXPECT_EQ(OpenBoxes(), 1);  // the summary stays
    EXPECT_EQ(TopBox(), (BoxRect{5, 6, 76, 13}));
  }
}

TEST_F(NetmailDialogTest, TheOfferMenuProposesYep) {
  RunUntilTheScriptEnds();
  const Grid& g = term.Shown();
  std::string screen = g.Dump();
  EXPECT_NE(screen.find(" Would you like me to send this file in a "), std::string::npos) << screen;
  EXPECT_NE(screen.find(" message to your NC ?                     "), std::string::npos);
  int yep = 0;
  for (int row = 1; row <= 25 && !yep; ++row)
    if (g.Row(row).find(" Yep! Go ahead I suppose you know how.") != std::string::npos) yep = row;
  ASSERT_GT(yep, 15);
  EXPECT_EQ(g.At(40, yep).attr, Attr(15, 4));  // highlighted first
}

TEST_F(NetmailDialogTest, AcceptingTakesTheSummaryDownAndAsksForTheDirectory) {
  Prompts().boxFg = 15;  // as the questionnaire leaves them: the dialog sets none
  Prompts().boxBg = 1;
  term.Add('Y');
  RunUntilTheScriptEnds();
  const Grid& g = term.Shown();
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(g.At(5, 6).ch, 177);  // the background under the summary is back
  EXPECT_EQ(g.At(10, 12).attr, Attr(15, 1));
  EXPECT_EQ(g.Row(12, 11, 49), " Enter path to your netmail Directory ─");
  EXPECT_EQ(g.Row(13, 11, 34), "/var/spool/ftn/netmail/·");
  EXPECT_NE(g.Row(16).find(kDirHint), std::string::npos);
  EXPECT_EQ(g.At(40, 16).attr, Attr(0, 7));
  EXPECT_EQ(g.At(1, 25).attr, Attr(0, 7));
  EXPECT_TRUE(g.cursor.visible);
}

// The tosser's own netmail area is proposed, and checked as a typed one is.
TEST_F(NetmailDialogTest, TheTossersNetmailAreaIsProposed) {
  const std::string netmail = dir.path() + "/netmail";
  const bool defaultExists = access("/var/spool/ftn/netmail", F_OK) == 0;
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    const char* variable;  // names the file, when not null
    std::string proposal;
    bool accepted;
  } const cases[] = {
      {"husky's", "config", "NetmailArea NetMail " + netmail + " -b msg\n", "FIDOCONFIG",
       netmail + "/", true},
      {"crashmail's, in the current directory", "Crashmail.prefs",
       "NETMAIL \"NETMAIL\" 2:1/1 MSG \"" + netmail + "\"\n", nullptr, netmail + "/", true},
      {"one that is gone", "prefs", "NETMAIL \"NETMAIL\" 2:1/1 MSG \"" + netmail + "/old\"\n",
       "CMCONFIGFILE", netmail + "/old/", false},
      {"none, where crashmail's variable is spelled in another case, which it ignores",
       "prefs", "NETMAIL \"NETMAIL\" 2:1/1 MSG \"" + netmail + "\"\n", "cmconfigfile",
       "/var/spool/ftn/netmail/", defaultExists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    testing::WriteFile(c.file, c.bytes);
    std::optional<testing::ScopedVariable> named;
    if (c.variable) named.emplace(c.variable, (dir.path() + "/" + c.file).c_str());
    term.RecordShows(true);
    term.Add({'Y', Key::Enter});
    RunUntilTheScriptEnds();
    EXPECT_TRUE(term.EverShowed(13, c.proposal + "·"));
    EXPECT_EQ(term.EverShowed(13, "Directory Does Not Exist"), !c.accepted);
    EXPECT_EQ(application.netmailDir, Text(c.proposal));
    unlink(c.file);
  }
}

// A directory is proposed only where the prompt can offer it whole: one of
// 60 characters with its "/" fills the field.
TEST_F(NetmailDialogTest, TheProposalFitsThePrompt) {
  const std::string base = dir.path() + "/";
  ASSERT_LT(base.size(), 50u);
  for (std::size_t length : {60, 61}) {
    SCOPED_TRACE(length);
    Fresh();
    const std::string netmail = base + std::string(length - 1 - base.size(), 'n');
    mkdir(netmail.c_str(), 0755);
    testing::WriteFile("config", "NetmailArea NetMail " + netmail + "\n");
    testing::ScopedVariable named("FIDOCONFIG", (base + "config").c_str());
    term.RecordShows(true);
    term.Add({'Y', Key::Enter});
    RunUntilTheScriptEnds();
    const std::string proposal = length == 60 ? netmail + "/" : "/var/spool/ftn/netmail/";
    EXPECT_TRUE(term.EverShowed(13, proposal));
    EXPECT_EQ(application.netmailDir, Text(proposal));
  }
}

TEST_F(NetmailDialogTest, DirectoryAnswers) {
  mkdir("home", 0755);
  mkdir("home/fido", 0755);
  testing::WriteFile("plain.txt", "");
  const std::string home = dir.path() + "/home";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", (home + "/").c_str(), 1);
  struct Case {
    const char* typed;
    std::string netmailDir;  // empty: refused
  } const cases[] = {
      {"netmail", "netmail/"},   {"netmail///", "netmail/"},  {".", "./"},
      {"./", "./"},              {"~/fido", home + "/fido/"}, {"~", home + "/"},
      {"missing", ""},           {"plain.txt", ""},           {"", ""},
  };
  for (const Case& c : cases) {
    Fresh();
    term.RecordShows(true);
    term.Add('Y');
    Answer(c.typed);
    RunUntilTheScriptEnds();
    bool refused = c.netmailDir.empty();
    EXPECT_EQ(term.EverShowed(13, "Directory Does Not Exist"), refused) << c.typed;
    if (refused) {
      // Offered again with its separator; the script ended in that prompt.
      EXPECT_EQ(application.netmailDir, Text(std::string(c.typed) + "/")) << c.typed;
      EXPECT_EQ(term.Bells(), 1) << c.typed;
    } else {
      EXPECT_EQ(application.netmailDir, Text(c.netmailDir)) << c.typed;
      EXPECT_NE(term.Shown().Row(16).find(kNcHint), std::string::npos) << c.typed;
    }
  }
  setenv("HOME", oldHome.c_str(), 1);
}

// "*" and "?" are characters of the directory's name, never wildcards: with
// only "netmail" there, "net*" names no directory and is refused at the
// prompt, where it once passed and the run ended at the message's create.
// A directory really named so is taken, in any case, as every name is.
TEST_F(NetmailDialogTest, WildcardsInTheDirectoryAreNoWildcards) {
  mkdir("ma*", 0755);
  mkdir(".hidden", 0755);
  testing::WriteFile("file?", "");
  ASSERT_EQ(symlink("netmail", "link"), 0);
  ASSERT_EQ(symlink("gone", "dangling"), 0);
  struct Case {
    const char* typed;
    bool accepted;
  } const cases[] = {
      {"net*", false},  {"netmai?", false}, {"*", false},       {"?", false},
      {"NET*", false},  {"file?", false},   {"n*/.", false},    {"ma*", true},
      {"MA*", true},    {"ma*/", true},     {"NETMAIL", true},  {".hidden", true},
      {"link", true},   {"dangling", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    term.RecordShows(true);
    term.Add('Y');
    Answer(c.typed);
    RunUntilTheScriptEnds();
    EXPECT_EQ(term.EverShowed(13, "Directory Does Not Exist"), !c.accepted);
    EXPECT_EQ(term.Bells(), c.accepted ? 0 : 1);
    // Refused, the prompt is up again; accepted, the NC's address is asked.
    EXPECT_EQ(term.Shown().Row(16).find(kNcHint) != std::string::npos, c.accepted);
  }
}

// The message goes into the directory named "ma*", not into a match of it.
TEST_F(NetmailDialogTest, ADirectoryNamedWithAStarTakesTheMessage) {
  mkdir("ma*", 0755);
  mkdir("mail", 0755);
  term.Add('Y');
  Answer("MA*");
  Answer("1:482/0");
  OfferNetmail();
  EXPECT_EQ(application.netmailDir, Text("MA*/"));
  EXPECT_EQ(ListDir("ma*"), "2.msg");
  EXPECT_EQ(ListDir("mail"), "");
}

TEST_F(NetmailDialogTest, ARefusedDirectoryComesBackWithItsSeparator) {
  term.RecordShows(true);
  term.Add('Y');
  Answer("missing");
  term.Add(Wait(2000));
  RunUntilTheScriptEnds();
  EXPECT_TRUE(term.EverShowed(13, "Directory Does Not Exist"));
  EXPECT_EQ(term.Shown().Row(13, 11, 19), "missing/·");
  EXPECT_NE(term.Shown().Row(12).find("Enter path to your netmail Directory"), std::string::npos);
}

// Zone and net come from the NC's address as the check splits it, whichever
// separators were typed, and each word stays as typed.
TEST_F(NetmailDialogTest, NewApplicationDerivesItsOwnAddress) {
  struct Case {
    const char* nc;
    const char* sentVia;
    int zone, net, node;  // as the message's origin
  } const cases[] = {
      {"1:482/0", "1:482/999", 1, 482, 999},
      {"2:250/7", "2:250/999", 2, 250, 999},
      {"1/482/0", "1:482/999", 1, 482, 999},
      {"1:482:0", "1:482/999", 1, 482, 999},
      {"1::482//0", "1:482/999", 1, 482, 999},
      {"01:$1E2/0 Home", "01:$1E2/999", 1, 0x1E2, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nc);
    Fresh();
    TempDir here;
    mkdir("netmail", 0755);
    term.Add('Y');
    Answer("netmail");
    term.Type(c.nc);  // the field starts empty: the NC has set no default
    term.Add(Key::Enter);
    OfferNetmail();
    const NodeApplication& a = application;
    EXPECT_EQ(a.sentTo.str(), c.nc);
    EXPECT_EQ(a.sentVia.str(), c.sentVia);
    EXPECT_EQ(messageHeader.origZone, c.zone);
    EXPECT_EQ(messageHeader.origNet, c.net);
    EXPECT_EQ(messageHeader.origNode, c.node);
    EXPECT_EQ(ListDir("netmail"), "2.msg");
    EXPECT_NE(term.Shown().Row(12).find(std::string("Via Node Number ") + c.sentVia),
              std::string::npos);
  }
}

TEST_F(NetmailDialogTest, ARefusedNcAddressBringsTheProposalBack) {
  settings.defaultNcNode = "1:482/0";
  term.RecordShows(true);
  term.Add('Y');
  Answer("netmail");
  Answer("482/0");  // no zone
  term.Add(Wait(2000));
  term.Add(Key::Enter);  // the proposal again
  OfferNetmail();
  EXPECT_TRUE(term.EverShowed(13, "That is NOT a valid Node Number"));
  EXPECT_EQ(application.sentTo, Text("1:482/0"));
  EXPECT_EQ(application.ncAddress, Text("1 482 0"));
  EXPECT_EQ(application.sentVia, Text("1:482/999"));
}

// Row 16 as the dialog leaves it when a hint goes: "▒" in 7 on 0.
bool Wiped(const Grid& g, int row) {
  for (int col = 1; col <= 80; ++col)
    if (g.At(col, row).ch != 177 || g.At(col, row).attr != Attr(7, 0)) return false;
  return true;
}

class UpdateDialogTest : public NetmailDialogTest {
 protected:
  void Prepare() override {
    NetmailDialogTest::Prepare();
    application.isUpdate = true;
    application.currentAddress = "2:250/7";
    application.currentNode = "7";
  }
};

TEST_F(UpdateDialogTest, TheNcPromptProposesTheNet) {
  term.Add('Y');
  Answer("netmail");
  RunUntilTheScriptEnds();
  EXPECT_EQ(term.Shown().Row(12, 11, 63), " Enter Your Network Coordinators's (NC) Node Number ─");
  EXPECT_EQ(term.Shown().Row(13, 11, 18), "2:250/0·");
  EXPECT_NE(term.Shown().Row(16).find(kNcHint), std::string::npos);
}

// Node 0 of the current address's net, whichever separators it was typed
// with, each word as typed; taken as proposed, the message goes to the NC.
TEST_F(UpdateDialogTest, TheNcProposalIsNodeZeroOfTheCurrentNet) {
  struct Case {
    const char* current;
    const char* proposed;
    int zone, net;  // the message's destination, node 0
  } const cases[] = {
      {"2:250/7", "2:250/0", 2, 250},   {"1:482/3", "1:482/0", 1, 482},
      {"1:482:3", "1:482/0", 1, 482},   {"1/482/3", "1:482/0", 1, 482},
      {"1::482//3", "1:482/0", 1, 482}, {"01:$1E2/3 Home", "01:$1E2/0", 1, 0x1E2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Fresh();
    TempDir here;
    mkdir("netmail", 0755);
    application.currentAddress = c.current;
    term.Add('Y');
    Answer("netmail");
    term.Add({Key::Enter, Key::Enter});  // both proposals as they stand
    OfferNetmail();
    EXPECT_EQ(application.sentTo.str(), c.proposed);
    EXPECT_EQ(application.sentVia.str(), c.current);
    EXPECT_EQ(messageHeader.destZone, c.zone);
    EXPECT_EQ(messageHeader.destNet, c.net);
    EXPECT_EQ(messageHeader.destNode, 0);
    EXPECT_EQ(ListDir("netmail"), "2.msg");
  }
  // Left without a choice, the mode menu gave no current address: nothing
  // to propose.
  Fresh();
  application.currentAddress = "";
  term.Add('Y');
  Answer("netmail");
  RunUntilTheScriptEnds();
  EXPECT_EQ(term.Shown().Row(13, 11, 12), "··");
}

TEST_F(UpdateDialogTest, TheOwnPromptProposesTheCurrentAddress) {
  term.Add('Y');
  Answer("netmail");
  Answer("bad");  // refused: the proposal comes back
  term.Add(Wait(2000));
  term.Add(Key::Enter);
  RunUntilTheScriptEnds();
  EXPECT_EQ(application.sentTo, Text("2:250/0"));
  EXPECT_EQ(term.Shown().Row(12, 11, 56), " Enter your current or requested node number ─");
  EXPECT_EQ(term.Shown().Row(13, 11, 18), "2:250/7·");
  EXPECT_TRUE(Wiped(term.Shown(), 16));
}

TEST_F(UpdateDialogTest, ARefusedOwnAddressBringsTheProposalBack) {
  term.RecordShows(true);
  term.Add('Y');
  Answer("netmail");
  term.Add(Key::Enter);
  Answer("2:250");
  term.Add(Wait(2000));
  term.Add(Key::Enter);
  OfferNetmail();
  const NodeApplication& a = application;
  EXPECT_TRUE(term.EverShowed(13, "That is NOT a valid Node Number"));
  EXPECT_EQ(a.sentVia, Text("2:250/7"));
  EXPECT_EQ(a.nodeNumber, Text("2 250 7"));
  EXPECT_EQ(ListDir("netmail"), "2.msg");
}

TEST_F(UpdateDialogTest, StayingAfterEscapeGoesOnWithTheProposal) {
  SetKeyHook(KeyHook);
  term.Add('Y');
  Answer("netmail");
  term.Add({Key::Esc, Wait(1), 'O', Wait(1)});  // the quit confirmation: stay
  term.Add(Key::Enter);
  OfferNetmail();
  EXPECT_EQ(application.sentTo, Text("2:250/0"));
  EXPECT_EQ(application.sentVia, Text("2:250/7"));
  EXPECT_EQ(ListDir("netmail"), "2.msg");
}

}  // namespace
}  // namespace nodapex
