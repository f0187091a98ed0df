// A stripped program, as the package installs it, still carries the NC's
// settings where a prepared copy is patched. NODAPEX_UNDER_TEST names another
// program to check (make deb checks the packaged one).

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

std::string ProgramUnderTest() {
  const char* named = std::getenv("NODAPEX_UNDER_TEST");
  return named && *named ? named : STRIPPED_NODAPEX_BINARY;
}

TEST(StrippedProgram, APatchedCopyShowsItsSettings) {
  std::ifstream in(ProgramUnderTest(), std::ios::binary);
  std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(program.empty()) << ProgramUnderTest();
  const std::string block = std::string("Nodapex Settings") + '\x0d' + "Nodapex v3.26";
  std::size_t at = program.find(block);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(program.find(block, at + 1), std::string::npos);
  const std::string name = "Metro Net";
  program[at + 16] = static_cast<char>(name.size());
  program.replace(at + 17, name.size(), name);

  TempDir dir(false);
  dir.Write("nodapex", program);
  ASSERT_EQ(chmod((dir / "nodapex").c_str(), 0755), 0);
  TerminalSession s(dir / "nodapex");
  EXPECT_TRUE(s.WaitForText(2, "Metro Net Node Number Request & Update Utility"));
}

}  // namespace
}  // namespace nodapex::e2e
