#include "output/derive_file_base.h"

#include <gtest/gtest.h>

namespace nodapex {
namespace {

// A name beginning with "." is hidden: from "ls", and from the program's own
// searches. The application file and the message subject never get one.
TEST(DeriveFileBase, NeverHidden) {
  const std::pair<const char*, const char*> cases[] = {
      {"John .profile", "_profile"}, {"John ...", "_.."},        {"John ../../x", "_._.._x"},
      {"John .", "_"},               {"John a.b", "a.b"},         {"John /etc", "_etc"},
  };
  for (auto [name, base] : cases) EXPECT_EQ(DeriveFileBase(name).str(), base) << name;
}

}  // namespace
}  // namespace nodapex
