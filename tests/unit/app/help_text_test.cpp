// The usage text of "--help" and the manual page tell of the same command
// line and the same files: whichever a user reads, the other agrees.

#include "app/answer_help_or_version.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> HelpLines() {
  ::testing::internal::CaptureStdout();
  const bool answered = AnswerHelpOrVersion("--help");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(answered);
  return Lines(out);
}

// The source lines of the manual page's section `name`, up to the next one.
std::vector<std::string> ManualSection(const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(ReadFile(SOURCE_DIR "/doc/nodapex.1"))) {
    if (line.rfind(".SH ", 0) == 0) {
      if (inside) break;
      inside = line == ".SH " + name || line == ".SH \"" + name + "\"";
      continue;
    }
    if (inside) section.push_back(line);
  }
  EXPECT_FALSE(section.empty()) << "no section " << name;
  return section;
}

// A roff line as read: its macro, quotes and hyphen escapes gone, so that
// `.BR \-\-help ", " \-h` reads "--help, -h".
std::string Plain(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text[0] == '.') {
    std::size_t blank = text.find(' ');
    text = blank == std::string::npos ? "" : text.substr(blank + 1);
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') continue;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
      out += '-';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The options `text` names: its words that begin with "-" or "/".
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> options;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ' ';
    if (c == ' ' || c == ',' || c == '|' || c == '[' || c == ']') {
      if (word.size() > 1 && (word[0] == '-' || word[0] == '/')) options.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return options;
}

// The lines that follow each ".TP" of a section: its tags.
std::vector<std::string> Tags(const std::vector<std::string>& section) {
  std::vector<std::string> tags;
  for (std::size_t i = 0; i + 1 < section.size(); ++i)
    if (section[i] == ".TP") tags.push_back(Plain(section[i + 1]));
  return tags;
}

TEST(HelpText, NamesTheOptionsOfTheManualPage) {
  const std::vector<std::string> help = HelpLines();
  ASSERT_GE(help.size(), 2u);

  // The synopsis: the usage text's first two lines, the manual's SYNOPSIS.
  std::set<std::string> synopsis;
  for (const std::string& line : ManualSection("SYNOPSIS"))
    for (const std::string& o : Options(Plain(line))) synopsis.insert(o);
  std::set<std::string> usage = Options(help[0]);
  for (const std::string& o : Options(help[1])) usage.insert(o);
  EXPECT_EQ(usage, synopsis);

  // The options explained: the usage text's option lines ("  -h, --help  show
  // this text"), the tags of the manual's OPTIONS.
  std::set<std::string> listed;
  for (const std::string& line : help)
    if (line.size() > 2 && line.rfind("  ", 0) == 0 && (line[2] == '-' || line[2] == '/'))
      for (const std::string& o : Options(line.substr(2, line.find("  ", 2) - 2))) listed.insert(o);
  std::set<std::string> explained;
  for (const std::string& tag : Tags(ManualSection("OPTIONS")))
    for (const std::string& o : Options(tag)) explained.insert(o);
  EXPECT_EQ(listed, explained);
  EXPECT_EQ(listed, synopsis);
}

// Names compared as a reader compares them: case and the blanks roff puts
// between a name's parts (".IB Name .App") set aside.
std::string Folded(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

TEST(HelpText, NamesFilesTheManualPageDescribes) {
  std::set<std::string> described;
  for (const std::string& tag : Tags(ManualSection("FILES"))) described.insert(Folded(tag));
  // "Files in the current directory ...:" and the indented lines under it,
  // each "  NAME[, NAME]  what it is".
  std::vector<std::string> named;
  bool inList = false;
  for (const std::string& line : HelpLines()) {
    if (line.rfind("Files in the current directory", 0) == 0) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.rfind("  ", 0) != 0) break;
    std::string names = line.substr(2, line.find("  ", 2) - 2);
    for (std::size_t at = 0; at <= names.size();) {
      std::size_t comma = names.find(", ", at);
      named.push_back(names.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 2;
    }
  }
  EXPECT_GE(named.size(), 4u);
  for (const std::string& name : named) EXPECT_EQ(described.count(Folded(name)), 1u) << name;
}

}  // namespace
}  // namespace nodapex
