// Helpers shared by the unit tests: temporary directories and file contents.
#pragma once

#include <string>

namespace nodapex::testing {

// A fresh directory that is removed, with its contents, when the object goes;
// while it lives it is the current directory unless `enter` is false.
class TempDir {
 public:
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// The names in a directory, sorted, hidden ones included.
std::string ListDir(const std::string& path);

}  // namespace nodapex::testing
