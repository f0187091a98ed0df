// Temporary directories and file contents, for the unit and end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace nodapex::testing {

// A fresh directory that is removed, with its contents, when the object goes.
// With `enter` it is the current directory while it lives.
class TempDir {
 public:
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names in the directory, sorted, hidden ones included, blank-separated.
  std::string List() const;

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// True when the name exists, a dangling link included.
bool Exists(const std::string& path);
// The names in a directory, sorted, hidden ones included.
std::vector<std::string> DirNames(const std::string& path);
// The same, blank-separated.
std::string ListDir(const std::string& path);
// The current directory as the system names it; empty when it cannot be told.
std::string WorkingDirectory();

}  // namespace nodapex::testing
