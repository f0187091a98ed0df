#include "platform/native_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/files.h"

extern char** environ;

namespace nodapex {

namespace {

// Native names are UTF-8: only the ASCII letters have a case to ignore here.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

Text PlaceOf(const char* op, const std::string& path) {
  return Text(op) + " " + TextFromNative(path);
}

// Holds the stop signals while a copy is written and put in place, so that
// none can end the program between the two and leave the copy behind.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&stop, sig);
    sigprocmask(SIG_BLOCK, &stop, &previous_);
  }
  ~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

std::string NativeEnvironment(const std::string& name) {
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos && SameIgnoringCase(entry.substr(0, eq), name))
      return entry.substr(eq + 1);
  }
  return std::string();
}

std::vector<std::string> EntriesNamed(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  std::string prefix = dir.empty() ? "" : dir.back() == '/' ? dir : dir + "/";
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (!SameIgnoringCase(entry, name)) continue;
    if (entry == name)
      found.insert(found.begin(), prefix + entry);
    else
      found.push_back(prefix + entry);
  }
  closedir(d);
  return found;
}

bool ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = OpenNativeForReading(path);
  if (fd < 0) return false;
  char buf[65536];
  while (true) {
    long n = ReadBlock(fd, buf, sizeof buf);
    if (n < 0) {
      int err = errno;
      ::close(fd);
      FatalIoError(DosErrorFromErrno(err, IoOp::Read, path), PlaceOf("read", path));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
  // Through a link the file it leads to is replaced, so the link keeps working.
  char real[PATH_MAX];
  struct stat st;
  if (!realpath(path.c_str(), real) || stat(real, &st) != 0)
    FatalIoError(DosErrorFromErrno(errno, IoOp::Open, path), PlaceOf("open", path));
  std::string target = real;
  std::size_t slash = target.rfind('/');
  std::string temp = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";

  StopSignalsHeld held;
  int fd = mkstemp(temp.data());
  if (fd < 0) FatalIoError(DosErrorFromErrno(errno, IoOp::Create, target), PlaceOf("create", path));
  auto fail = [&](IoOp op, const char* what) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    unlink(temp.c_str());
    FatalIoError(DosErrorFromErrno(err, op, target), PlaceOf(what, path));
  };
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  // The owner first: changing it clears the set-user-ID and set-group-ID bits.
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    int ignored = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    (void)ignored;
  }
  if (fchmod(fd, st.st_mode & 07777) != 0) fail(IoOp::Write, "write");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(IoOp::Write, "write");
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) fail(IoOp::Write, "write");
  int rc = ::close(fd);
  fd = -1;
  if (rc != 0) fail(IoOp::Close, "close");
  if (rename(temp.c_str(), target.c_str()) != 0) fail(IoOp::Close, "close");
}

}  // namespace nodapex
