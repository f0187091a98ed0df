#include "nodelist/enter_current_address.h"

#include <string>

#include "app/mode_menu.h"
#include "nodelist_fixture.h"
#include "screen/prompt.h"

namespace nodapex {
namespace {

using testing::NodelistTest;

// The first screen shown that has `text` on `row`.
const Grid* FirstShowing(const ScriptedTerminal& term, int row, const std::string& text) {
  for (const Grid& g : term.ShownHistory())
    if (g.Row(row).find(text) != std::string::npos) return &g;
  return nullptr;
}

// After the address: the nodelist's base and the name, both found.
void TypeTheLookup(ScriptedTerminal& term) { term.Type("NODELIST\rJohn Doe\r"); }

TEST_F(NodelistTest, AddressScreen) {
  HideCursor();
  term.RecordShows(true);
  term.Type("1:482/3\r");
  TypeTheLookup(term);
  EnterCurrentAddress();
  const Grid* g = FirstShowing(term, 14, " Enter Your CURRENT Node Number ");
  ASSERT_NE(g, nullptr);
  std::string hint = " Enter FULL Node Number Including ZONE  ie  1:482/3 ";
  int hintCol = 40 - static_cast<int>(hint.size()) / 2;
  EXPECT_EQ(g->Row(10, hintCol, hintCol + static_cast<int>(hint.size()) - 1), hint);
  EXPECT_EQ(g->At(hintCol, 10).attr, Attr(1, 7));
  EXPECT_EQ(g->At(8, 13).attr, Attr(11, 1));   // the box
  EXPECT_EQ(g->At(9, 14).attr, Attr(15, 1));   // the prompt
  EXPECT_EQ(g->At(41, 14).attr, Attr(0, 7));   // the field's 31 positions
  EXPECT_EQ(g->At(71, 14).attr, Attr(0, 7));
  EXPECT_EQ(g->At(72, 14).attr, Attr(11, 1));
  EXPECT_EQ(g->At(1, 25).attr, Attr(0, 7));
  EXPECT_TRUE(g->Row(25).find_first_not_of(' ') == std::string::npos);
  EXPECT_TRUE(g->cursor.visible);
  // The colours stay for the nodelist's prompts.
  EXPECT_EQ(Prompts().boxFg, 11);
  EXPECT_EQ(Prompts().inputBg, 7);
}

TEST_F(NodelistTest, AcceptedAddressesAndWhatIsKept) {
  struct Case { const char* typed; const char* node; const char* checked; };
  const Case cases[] = {
      {"1:482/3", "3", "1 482 3"},
      {"1:482/3 Home", "3", "1 482 3 Home"},
      {"1/482/3", "3", "1 482 3"},
      {"1::482//3", "3", "1  482  3"},
  };
  for (const Case& c : cases) {
    Fresh();
    application.lookupName = "Old Name";  // emptied for the name prompt
    term.Type(std::string(c.typed) + "\r");
    TypeTheLookup(term);
    EnterCurrentAddress();
    EXPECT_EQ(application.currentAddress, Text(c.typed));
    EXPECT_EQ(application.currentNode, Text(c.node)) << c.typed;
    EXPECT_EQ(application.nodeNumber, Text(c.checked)) << c.typed;
    EXPECT_EQ(application.lookupName, Text("John Doe"));
    EXPECT_EQ(application.nodelistBase, Text("NODELIST.123"));
    EXPECT_EQ(application.sysopName, Text("John_Doe"));
    EXPECT_EQ(term.Bells(), 0) << c.typed;
    EXPECT_TRUE(term.ScriptDone());
  }
}

TEST_F(NodelistTest, RejectedAddressBeepsShowsTheMessageAndAsksAgainWithAnEmptyField) {
  for (const char* typed : {"482/3", "1:482", "1:482/3.1", "1:482/x", "", "1:482/3 "}) {
    Fresh();
    term.RecordShows(true);
    term.Type(std::string(typed) + "\r");
    term.Add(Wait(1900));     // the message's time passes without a key
    term.Type("1:482/3\r");  // a field that kept the text would make this invalid too
    TypeTheLookup(term);
    EnterCurrentAddress();
    EXPECT_EQ(term.Bells(), 1) << typed;
    const Grid* g = FirstShowing(term, 14, "That is NOT a valid Node Number");
    ASSERT_NE(g, nullptr) << typed;
    EXPECT_EQ(g->Row(14, 41, 71), "That is NOT a valid Node Number");
    EXPECT_EQ(g->At(41, 14).attr, Attr(4, 7));
    // The message's wait, then the nodelist's two seconds.
    EXPECT_EQ(term.NowMs(), 1900 + 2000) << typed;
    EXPECT_EQ(application.currentAddress, Text("1:482/3"));
    EXPECT_TRUE(term.ScriptDone());
  }
}

TEST_F(NodelistTest, AKeyEndsTheRejection) {
  term.Type("1:482\r");
  term.Add('x');  // read by the wait, not typed into the field
  term.Type("1:482/3\r");
  TypeTheLookup(term);
  EnterCurrentAddress();
  EXPECT_EQ(term.NowMs(), 2000);
  EXPECT_EQ(application.currentNode, Text("3"));
}

TEST_F(NodelistTest, TheUpdateAtTheModeMenuRunsTheLookup) {
  term.Add('u');
  term.Type("1:482/3\r");
  TypeTheLookup(term);
  ModeMenu();
  EXPECT_TRUE(application.isUpdate);
  EXPECT_EQ(application.currentNode, Text("3"));
  EXPECT_EQ(application.bbsName, Text("Some_BBS"));
  EXPECT_EQ(application.city, Text("Any_City_ST"));
  EXPECT_EQ(application.sysopName, Text("John_Doe"));
  EXPECT_EQ(application.bbsPhone, Text("1-555-555-1234"));
  EXPECT_TRUE(term.ScriptDone());
}

}  // namespace
}  // namespace nodapex
