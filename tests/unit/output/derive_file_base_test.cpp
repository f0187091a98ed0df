#include "output/derive_file_base.h"

#include <gtest/gtest.h>

namespace nodapex {
namespace {

// The sysop's second word cut to 8 characters, "NewUser" without one. A
// name beginning with "." is hidden, from "ls" and from the program's own
// searches, and a "/" would put the file into another directory: the
// application file and the message subject never get either.
TEST(DeriveFileBase, SecondWordCutToEightNeverHiddenNorElsewhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"John Smith", "Smith"},        {"John Q Public", "Q"},    {"Ann Quillfeather", "Quillfea"},
      {"Prince", "NewUser"},          {"", "NewUser"},           {"John Smith ", "Smith "},
      {"John ../../etc", "_._.._et"}, {"John a/b", "a_b"},       {"John .profile", "_profile"},
      {"John ...", "_.."},            {"John ../../x", "_._.._x"}, {"John .", "_"},
      {"John a.b", "a.b"},            {"John /etc", "_etc"},
  };
  for (auto [name, base] : cases) EXPECT_EQ(DeriveFileBase(name).str(), base) << name;
}

}  // namespace
}  // namespace nodapex
