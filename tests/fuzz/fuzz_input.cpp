/*
 * Writes each input to one file in a private directory, made on the first call and removed at
 * normal exit.
 */
#include "fuzz_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace nodapex::fuzz {

static std::string scratchDir;

static void RemoveScratch() {
  // The file goes first, since rmdir takes only an empty directory.
  unlink((scratchDir + "/input.txt").c_str());
  rmdir(scratchDir.c_str());
}

const std::string& ScratchFile(const std::string& bytes) {
  static std::string path;
  if (path.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nodapex-fuzz.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    scratchDir = pattern;
    path = scratchDir + "/input.txt";
    std::atexit(RemoveScratch);
  }
  // O_TRUNC keeps a longer earlier input from leaving its tail.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  FUZZ_CHECK(close(fd) == 0);
  return path;
}

}  // namespace nodapex::fuzz
