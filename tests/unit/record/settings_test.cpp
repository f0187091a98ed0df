#include "record/settings_block.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace nodapex {
namespace {

TEST(SettingsBlock, DeliveredValuesAreReadFromTheData) {
  settings = SettingsBlock{};
  LoadSettings();
  EXPECT_EQ(settings.networkName, Text("Nodapex v3.26"));
  EXPECT_FALSE(settings.freeFormPhone);
  EXPECT_EQ(settings.defaultNcNode, Text(""));
  EXPECT_EQ(settings.defaultNewNode, Text("999"));
}

TEST(SettingsBlock, LiesInTheExecutableWhereTheOffsetSays) {
  std::string file = testing::ReadFile("/proc/self/exe");
  long long offset = SettingsFileOffset();
  ASSERT_GT(offset, 0);
  ASSERT_LE(offset + static_cast<long long>(sizeof(SettingsImage)), static_cast<long long>(file.size()));
  SettingsBlock found;
  ASSERT_TRUE(ParseSettingsImage(file.substr(offset, sizeof(SettingsImage)), found));
  EXPECT_EQ(found.networkName, Text("Nodapex v3.26"));
  EXPECT_EQ(found.defaultNewNode, Text("999"));
  // Every text has its full room; the rest of it is zero as delivered.
  std::string delivered = SettingsImageBytes(found);
  EXPECT_EQ(file.substr(offset, sizeof(SettingsImage)), delivered);
  EXPECT_EQ(delivered.size(), 16u + 256 + 1 + 256 + 256);
}

TEST(SettingsBlock, ImageRoundTripsFullLengthValues) {
  SettingsBlock in{Text(std::string(255, 'n')), true, "1:482/0", Text(std::string(255, '9'))};
  SettingsBlock out;
  ASSERT_TRUE(ParseSettingsImage(SettingsImageBytes(in), out));
  EXPECT_EQ(out.networkName, in.networkName);
  EXPECT_TRUE(out.freeFormPhone);
  EXPECT_EQ(out.defaultNcNode, Text("1:482/0"));
  EXPECT_EQ(out.defaultNewNode, in.defaultNewNode);
  std::string bad = SettingsImageBytes(in);
  bad[0] = 'X';
  EXPECT_FALSE(ParseSettingsImage(bad, out));
  EXPECT_FALSE(ParseSettingsImage("short", out));
}

}  // namespace
}  // namespace nodapex
