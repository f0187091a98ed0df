// One reading of a configuration: each file once by its identity, one
// budget for all of them.

#include "output/peers/config_reading.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nodapex {
namespace {

struct Files {
  std::map<std::string, std::string> bytes;
  std::map<std::string, std::string> identity;  // path -> file, where two paths name one
  std::vector<std::string> reads;

  ConfigFileReader Reader() {
    return [this](const NativePath& native) -> std::optional<std::string> {
      const std::string& path = native.str();
      reads.push_back(path);
      auto it = bytes.find(path);
      if (it == bytes.end()) return std::nullopt;
      return it->second;
    };
  }
  ConfigFileIdentity Identity() {
    return [this](const NativePath& native) -> std::optional<std::string> {
      const std::string& path = native.str();
      auto it = identity.find(path);
      if (it != identity.end()) return it->second;
      if (!bytes.count(path)) return std::nullopt;
      return path;
    };
  }
};

TEST(ConfigReading, EachFileOnceWhateverPathNamesIt) {
  Files f;
  f.bytes = {{"/etc/a", "one"}, {"/etc/./a", "one"}, {"/etc/b", "two"}};
  f.identity = {{"/etc/./a", "/etc/a"}};
  ConfigReading reading(f.Reader(), f.Identity());
  EXPECT_EQ(reading.Read(NativePath("/etc/a")), std::optional<std::string>("one"));
  EXPECT_EQ(reading.Read(NativePath("/etc/./a")), std::nullopt);
  EXPECT_EQ(reading.Read(NativePath("/etc/a")), std::nullopt);
  EXPECT_EQ(reading.Read(NativePath("/etc/b")), std::optional<std::string>("two"));
  EXPECT_EQ(reading.Read(NativePath("/etc/missing")), std::nullopt);
  // A file is read only once it is known not to have been read.
  EXPECT_EQ(f.reads, (std::vector<std::string>{"/etc/a", "/etc/b"}));
  EXPECT_FALSE(reading.Spent());
}

TEST(ConfigReading, WithoutIdentitiesAFileIsKnownByItsPath) {
  Files f;
  f.bytes = {{"/etc/a", "one"}, {"/etc/./a", "one"}};
  ConfigReading reading(f.Reader(), nullptr);
  EXPECT_TRUE(reading.Read(NativePath("/etc/a")));
  EXPECT_TRUE(reading.Read(NativePath("/etc/./a")));
  EXPECT_FALSE(reading.Read(NativePath("/etc/a")));
}

TEST(ConfigReading, OneBudgetForAllTheFiles) {
  Files f;
  f.bytes = {{"/a", std::string(6, 'a')}, {"/b", std::string(4, 'b')}, {"/c", "c"}};
  {
    ConfigReading reading(f.Reader(), f.Identity(), ConfigBudget{10, 100});
    EXPECT_TRUE(reading.Read(NativePath("/a")));
    EXPECT_TRUE(reading.Read(NativePath("/b")));  // exactly the budget
    EXPECT_FALSE(reading.Spent());
    EXPECT_FALSE(reading.Read(NativePath("/c")));
    EXPECT_TRUE(reading.Spent());
  }
  {
    // What the reading makes of its files counts with what it read.
    ConfigReading reading(f.Reader(), f.Identity(), ConfigBudget{10, 100});
    EXPECT_TRUE(reading.Read(NativePath("/a")));
    EXPECT_TRUE(reading.Hold(4));
    EXPECT_FALSE(reading.Read(NativePath("/c")));
    EXPECT_TRUE(reading.Spent());
    EXPECT_FALSE(reading.Hold(0));
  }
  {
    ConfigReading reading(f.Reader(), f.Identity(), ConfigBudget{100, 2});
    EXPECT_TRUE(reading.Statement());
    EXPECT_TRUE(reading.Statement());
    EXPECT_FALSE(reading.Statement());
    EXPECT_TRUE(reading.Spent());
    // Nothing more is read once it is spent.
    EXPECT_FALSE(reading.Read(NativePath("/a")));
  }
}

}  // namespace
}  // namespace nodapex
