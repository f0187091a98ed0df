#include "nodelist/locate_nodelist.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "frame/key_hook.h"
#include "nodelist/ask_nodelist_location.h"
#include "nodelist/newest_nodelist.h"
#include "nodelist_fixture.h"

namespace nodapex {
namespace {

using testing::NodelistTest;
using testing::WriteFile;

// A name in a row's directory, or under the home directory for "~/".
std::string InRow(const std::string& row, const std::string& name) {
  if (name.rfind("~/", 0) == 0) return "~/" + row + "/" + name.substr(2);
  return row + "/" + name;
}

TEST_F(NodelistTest, LocateTakesAFileOfTheBaseWithANumberForExtension) {
  struct Case {
    std::vector<std::string> files;  // a trailing "/" makes a directory, "!" a read-only file
    std::string typed;
    std::string found;  // empty: nothing found
  };
  const Case cases[] = {
      {{"nodelist.123"}, "NODELIST", "NODELIST.123"},  // the base keeps the case typed
      {{"NodeList.007"}, "nodelist", "nodelist.007"},
      {{"NODELIST", "NODELIST.ZIP", "NODELIST.A23"}, "NODELIST", ""},
      {{".nodelist.123"}, ".nodelist", ""},             // hidden
      {{"NODELIST.123"}, "NODELIST.123", ""},           // an extension typed
      {{"NODELIST.123!"}, "NODELIST", "NODELIST.123"},  // read-only
      {{"nl/NODELIST.123"}, "~/nl/NODELIST", "~/nl/NODELIST.123"},
      {{"NODELIST.123"}, "NODE*", "NODELIST.123"},      // the name found, not the wildcard
      {{"nl/NODELIST.123"}, "~/nl/NODELIS?", "~/nl/NODELIST.123"},
      {{"NODELIST.2024"}, "NODELIST", "NODELIST.2024"}, // the whole extension
      {{}, "nothere/NODELIST", ""},
      {{"NODELIST.123/", "NODELIST.TXT"}, "NODELIST", ""},  // directories are not found
      {{"NODELIST.123.gz"}, "NODELIST", ""},
      {{"NODELIST.TXT", "NODELIST.5"}, "NODELIST", "NODELIST.5"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Fresh();
    std::string row = "row" + std::to_string(++n);
    mkdir(row.c_str(), 0755);
    for (std::string file : c.files) {
      bool readOnly = file.back() == '!';
      if (readOnly) file.pop_back();
      std::string path = row + "/" + file;
      if (std::size_t slash = file.find('/'); slash != std::string::npos && slash + 1 < file.size())
        mkdir((row + "/" + file.substr(0, slash)).c_str(), 0755);
      if (file.back() == '/') {
        mkdir(path.c_str(), 0755);
        continue;
      }
      WriteFile(path, testing::kSmallNodelist);
      if (readOnly) chmod(path.c_str(), 0444);
    }
    Text typed(InRow(row, c.typed));
    application.nodelistBase = typed;
    LocateNodelist();
    EXPECT_EQ(application.entryFound, !c.found.empty()) << c.typed;
    EXPECT_EQ(application.nodelistBase, c.found.empty() ? typed : Text(InRow(row, c.found)))
        << c.typed;
  }
}

TEST(NewestNodelist, TheLastModifiedThenTheHighestNumberThenTheName) {
  struct Case {
    std::vector<NodelistFile> files;
    std::size_t taken;
  };
  const std::int64_t day = 86400LL * 1000000000;
  const Case cases[] = {
      {{}, kNoNodelist},
      {{{"NODELIST.ZIP", "ZIP", 9 * day}, {"NODELIST", "", 9 * day}}, kNoNodelist},
      // The week's list beside last year's: the newer, whatever its number.
      {{{"NODELIST.365", "365", 1 * day}, {"NODELIST.001", "001", 2 * day}}, 1},
      {{{"NODELIST.001", "001", 2 * day}, {"NODELIST.365", "365", 1 * day}}, 0},
      // A newer file that is no nodelist is passed over.
      {{{"NODELIST.ZIP", "ZIP", 9 * day}, {"NODELIST.100", "100", 1 * day}}, 1},
      // A nanosecond decides.
      {{{"NODELIST.100", "100", day}, {"NODELIST.099", "099", day + 1}}, 1},
      // Equal times: the highest number, by value, not by its digits.
      {{{"NODELIST.100", "100", day}, {"NODELIST.107", "107", day}}, 1},
      {{{"NODELIST.107", "107", day}, {"NODELIST.100", "100", day}}, 0},
      {{{"NODELIST.99", "99", day}, {"NODELIST.100", "100", day}, {"NODELIST.98", "98", day}}, 1},
      {{{"NODELIST.2024", "2024", day}, {"NODELIST.365", "365", day}}, 0},
      {{{"NODELIST.$10", "$10", day}, {"NODELIST.15", "15", day}}, 0},  // 16 > 15
      // Equal times and numbers: the name first in byte order.
      {{{"nodelist.007", "007", day}, {"NODELIST.7", "7", day}, {"NODELIST.007", "007", day}}, 2},
      {{{"NODELIST.7", "7", day}, {"nodelist.007", "007", day}}, 0},
  };
  for (const Case& c : cases) {
    std::string names;
    for (const NodelistFile& f : c.files) names += f.name.str() + " ";
    EXPECT_EQ(NewestNodelist(c.files), c.taken) << names;
  }
}

// Sets a file's modification time.
void Touch(const std::string& path, time_t seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(NodelistTest, LocateTakesTheNewestNodelistOfTheDirectory) {
  struct Case {
    std::vector<std::pair<std::string, int>> files;  // name, seconds later than the first
    std::string found;
  };
  const Case cases[] = {
      {{{"NODELIST.365", 0}, {"NODELIST.001", 1}}, "NODELIST.001"},
      {{{"NODELIST.001", 1}, {"NODELIST.365", 0}}, "NODELIST.001"},
      {{{"NODELIST.001", 0}, {"NODELIST.365", 0}}, "NODELIST.365"},
      {{{"NODELIST.365", 0}, {"NODELIST.001", 0}}, "NODELIST.365"},
      {{{"NODELIST.ZIP", 5}, {"NODELIST.100", 0}}, "NODELIST.100"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Fresh();
    std::string row = "newest" + std::to_string(++n);
    mkdir(row.c_str(), 0755);
    for (const auto& [name, later] : c.files) {
      WriteFile(row + "/" + name, testing::kSmallNodelist);
      Touch(row + "/" + name, 1700000000 + later);
    }
    application.nodelistBase = Text(row + "/NODELIST");
    LocateNodelist();
    EXPECT_TRUE(application.entryFound);
    EXPECT_EQ(application.nodelistBase.str(), row + "/" + c.found) << row;
  }
}

TEST_F(NodelistTest, FoundShowsTheNameAfterAWaitNoKeyShortens) {
  application.nodelistBase = "NODELIST";
  term.RecordShows(true);
  term.Add('x');
  LocateNodelist();
  EXPECT_TRUE(term.EverShowed(14, " Verifying Location of your Nodelist"));
  const Grid& g = screen();
  EXPECT_EQ(g.Row(14, 16, 51), "FOUND NODELIST.123                  ");  // the rest blanked
  EXPECT_EQ(g.At(16, 14).attr, Attr(1, 7));
  EXPECT_EQ(g.At(51, 14).attr, Attr(4, 7));
  EXPECT_EQ(term.NowMs(), 2000);
  EXPECT_EQ(term.Remaining(), 1u);  // the key is still to be read
}

TEST_F(NodelistTest, AProblemShowsThePatternUntilAKey) {
  application.nodelistBase = "nothere/NODELIST";
  term.RecordShows(true);
  term.Add({Wait(500), 'x', 'y'});
  LocateNodelist();
  EXPECT_FALSE(application.entryFound);
  const Grid& g = term.Shown();
  EXPECT_EQ(g.Row(14, 17, 61), " The was a Problem Finding nothere/NODELIST.*");
  EXPECT_EQ(g.At(17, 14).attr, Attr(7, 4));
  EXPECT_EQ(term.NowMs(), 1500);  // a second not shortened, then half a second until the key
  EXPECT_EQ(term.Remaining(), 1u);
}

// Row 14 beside the prompt's box (columns 15 to 64) as the screen has it
// before the search: "▒" in 7 on 0.
bool NothingBesideTheBox(const Grid& g) {
  for (int col = 65; col <= 80; ++col)
    if (g.At(col, 14).ch != 177 || g.At(col, 14).attr != Attr(7, 0)) return false;
  return true;
}

// A long path typed gives up its start for "..." in the search's messages,
// which stay inside the prompt's box and leave nothing beside it.
TEST_F(NodelistTest, LongPathsStayInsideThePromptsBox) {
  const std::string missing = "a_directory_that_is_not/there_either/NODELIST";
  term.RecordShows(true);
  term.Type(missing + "\r");
  term.Add(Wait(1000));  // the problem's pause passes; the prompt comes again
  EXPECT_THROW(AskNodelistLocation(), ScriptExhausted);
  const std::string pattern = missing + ".*";
  const Grid* problem = nullptr;
  for (const Grid& g : term.ShownHistory())
    if (!problem && g.Row(14).find("The was a Problem Finding") != std::string::npos) problem = &g;
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->Row(14, 17, 64),
            " The was a Problem Finding ..." + pattern.substr(pattern.size() - 17) + "│");
  EXPECT_TRUE(NothingBesideTheBox(*problem));
  EXPECT_TRUE(NothingBesideTheBox(term.Shown()));  // asked again
  EXPECT_EQ(application.nodelistBase.str(), missing);

  Fresh();
  const std::string base = "a_rather_long_directory_name/and_one/NODELIST";
  mkdir("a_rather_long_directory_name", 0755);
  mkdir("a_rather_long_directory_name/and_one", 0755);
  WriteFile(base + ".123", testing::kSmallNodelist);
  term.Type(base + "\r");
  AskNodelistLocation();
  EXPECT_EQ(application.nodelistBase.str(), base + ".123");  // the record keeps it whole
  const std::string found = base + ".123";
  const Grid& g = term.Shown();
  EXPECT_EQ(g.Row(14, 16, 64), "FOUND ..." + found.substr(found.size() - 39) + "│");
  EXPECT_TRUE(NothingBesideTheBox(g));
}

TEST_F(NodelistTest, AskingAgainOffersTheTextTypedAndEscapeAtTheProblemAsksToQuit) {
  SetKeyHook(KeyHook);
  term.RecordShows(true);
  term.Type("NODELIS\r");
  term.Add({Key::Esc, Wait(100), 'o', Wait(100)});
  term.Type("T\r");
  AskNodelistLocation();
  EXPECT_TRUE(application.entryFound);
  EXPECT_EQ(application.nodelistBase, Text("NODELIST.123"));
  bool quitAsked = false;
  for (const Grid& g : term.ShownHistory())
    if (g.Dump().find("Quit, Are you Sure ?") != std::string::npos) quitAsked = true;
  EXPECT_TRUE(quitAsked);
  EXPECT_TRUE(term.EverShowed(10, " Enter Only the DIRECTORY and FILENAME do NOT enter FILE EXTENSION "));
  EXPECT_TRUE(term.EverShowed(13, "Enter Location (dir) and Name of your Nodelist"));
  EXPECT_TRUE(term.ScriptDone());
}

}  // namespace
}  // namespace nodapex
