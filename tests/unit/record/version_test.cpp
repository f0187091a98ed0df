// The version is set once, in project(VERSION); everything that names it must
// name the same one: the program's texts, the manual page, the package's
// changelog, and every text the tests expect.

#include "record/version.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/copyright_notice.h"
#include "record/settings_block.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

const std::string kSource = SOURCE_DIR;

// The version written after `prefix` at `at` in `text`, up to the first
// character that is neither a digit nor an inner dot; empty when no digit
// follows.
std::string VersionAfter(const std::string& text, std::size_t at, const std::string& prefix) {
  std::size_t end = at + prefix.size();
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                               (text[end] == '.' && end + 1 < text.size() &&
                                std::isdigit(static_cast<unsigned char>(text[end + 1])))))
    ++end;
  return text.substr(at + prefix.size(), end - at - prefix.size());
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(Version, IsTheOneTheProjectSets) {
  const std::string cmake = ReadFile(kSource + "/CMakeLists.txt");
  const std::string project = "project(nodapex VERSION ";
  const std::size_t at = cmake.find(project);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(VersionAfter(cmake, at, project), NODAPEX_VERSION);

  // The package's newest changelog entry, which gives the package its version.
  const std::string entry = FirstLine(ReadFile(kSource + "/debian/changelog"));
  EXPECT_EQ(entry.substr(0, entry.find(')') + 1), "nodapex (" NODAPEX_VERSION ")") << entry;

  // The manual page's header, in the checkout (man -l doc/nodapex.1) and as
  // installed.
  for (const std::string& page : {kSource + "/doc/nodapex.1", std::string(BINARY_DIR) + "/nodapex.1"}) {
    const std::string header = FirstLine(ReadFile(page));
    EXPECT_EQ(header.rfind(".TH NODAPEX 1 ", 0), 0u) << page << ": " << header;
    EXPECT_NE(header.find("\"Nodapex " NODAPEX_VERSION "\""), std::string::npos) << page << ": " << header;
  }

  // The title line's delivered network name and the copyright notice.
  settings = SettingsBlock{};
  LoadSettings();
  EXPECT_EQ(settings.networkName, Text("Nodapex v" NODAPEX_VERSION));
  EXPECT_EQ(std::string(kCopyrightNotice).rfind("Nodapex " NODAPEX_VERSION " ", 0), 0u) << kCopyrightNotice;
}

// Every "Nodapex N" and "Nodapex vN" in the sources, the documents, the
// package and the tests' expected texts names this version. The fuzz seeds
// are arbitrary input, and the changelog's older entries name older versions.
TEST(Version, EveryMentionInTheTreeAgrees) {
  std::vector<fs::path> files = {kSource + "/README.md", kSource + "/CMakeLists.txt"};
  for (const char* dir : {"src", "tests", "doc", "debian", "bench", "tools"}) {
    const fs::path root = kSource + "/" + dir;
    if (!fs::exists(root)) continue;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path() == kSource + "/tests/fuzz/corpus") {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && it->path() != kSource + "/debian/changelog") files.push_back(it->path());
    }
  }
  int mentions = 0;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    for (std::size_t at = text.find("Nodapex "); at != std::string::npos; at = text.find("Nodapex ", at + 1)) {
      const std::string prefix = text.compare(at, 9, "Nodapex v") == 0 ? "Nodapex v" : "Nodapex ";
      const std::string version = VersionAfter(text, at, prefix);
      if (version.empty()) continue;
      ++mentions;
      const std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
      EXPECT_EQ(version, NODAPEX_VERSION) << file.string() << ":" << line;
    }
  }
  // The scan found the places it is meant for: the delivered settings, the
  // manual page, the expected messages.
  EXPECT_GT(mentions, 0);
}

}  // namespace
}  // namespace nodapex
