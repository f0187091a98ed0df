// The system calls of platform/, each made through one table of function
// pointers, so that a test can replace one, count them, or make the n-th call
// of a kind fail with a chosen errno, without any trick at link time.
//
// Only platform/ includes this header; the rest of the program sees no system
// call at all.
#pragma once

#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

// One line per call: X(name, result, parameters, arguments, result on failure).
// A call added here is counted, can be failed, and is walked by the tests
// that fail every call a writer makes.
#define NODAPEX_SYSTEM_CALLS(X)                                                                    \
  X(open, int, (const char* path, int flags, mode_t mode), (path, flags, mode), -1)                \
  X(mkostemp, int, (char* pattern, int flags), (pattern, flags), -1)                               \
  X(read, ssize_t, (int fd, void* into, std::size_t size), (fd, into, size), -1)                   \
  X(write, ssize_t, (int fd, const void* from, std::size_t size), (fd, from, size), -1)            \
  X(poll, int, (struct pollfd * fds, nfds_t count, int timeoutMs), (fds, count, timeoutMs), -1)    \
  X(ioctl, int, (int fd, unsigned long request, void* argument), (fd, request, argument), -1)      \
  X(tcgetattr, int, (int fd, struct termios* modes), (fd, modes), -1)                              \
  X(tcsetattr, int, (int fd, int when, const struct termios* modes), (fd, when, modes), -1)        \
  X(tcflush, int, (int fd, int queue), (fd, queue), -1)                                            \
  X(fsync, int, (int fd), (fd), -1)                                                                \
  X(close, int, (int fd), (fd), -1)                                                                \
  X(fcntl, int, (int fd, int command, int argument), (fd, command, argument), -1)                  \
  X(rename, int, (const char* from, const char* to), (from, to), -1)                               \
  X(renameat2, int, (int fromDir, const char* from, int toDir, const char* to, unsigned flags),    \
    (fromDir, from, toDir, to, flags), -1)                                                         \
  X(link, int, (const char* from, const char* to), (from, to), -1)                                 \
  X(unlink, int, (const char* path), (path), -1)                                                   \
  X(mkdir, int, (const char* path, mode_t mode), (path, mode), -1)                                 \
  X(fchmod, int, (int fd, mode_t mode), (fd, mode), -1)                                            \
  X(fchown, int, (int fd, uid_t owner, gid_t group), (fd, owner, group), -1)                       \
  X(opendir, DIR*, (const char* path), (path), nullptr)                                            \
  X(readdir, dirent*, (DIR * dir), (dir), nullptr)                                                 \
  X(closedir, int, (DIR * dir), (dir), -1)                                                         \
  X(stat, int, (const char* path, struct stat* st), (path, st), -1)                                \
  X(lstat, int, (const char* path, struct stat* st), (path, st), -1)                               \
  X(fstat, int, (int fd, struct stat* st), (fd, st), -1)                                           \
  X(fstatat, int, (int dir, const char* path, struct stat* st, int flags), (dir, path, st, flags), \
    -1)                                                                                            \
  X(access, int, (const char* path, int mode), (path, mode), -1)                                   \
  X(realpath, char*, (const char* path, char* resolved), (path, resolved), nullptr)                \
  X(getcwd, char*, (char* buffer, std::size_t size), (buffer, size), nullptr)

namespace nodapex {

// The calls of the table, in its order.
enum class SystemCall {
#define NODAPEX_CALL_NAME(name, result, params, args, failed) name,
  NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_NAME)
#undef NODAPEX_CALL_NAME
};

#define NODAPEX_CALL_COUNT(name, result, params, args, failed) +1
constexpr int kSystemCallCount = 0 NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_COUNT);
#undef NODAPEX_CALL_COUNT

// The functions the calls go to: the system's, unless a test put others in.
struct SystemCallTable {
#define NODAPEX_CALL_POINTER(name, result, params, args, failed) result(*name) params;
  NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_POINTER)
#undef NODAPEX_CALL_POINTER
};

// The table in use, for a test to replace an entry.
SystemCallTable& SystemCalls();
// The system's own functions back in the table, the counts at 0, no failure
// planned and no observer.
void ResetSystemCalls();

// The call's name as the system names it ("open", "renameat2").
const char* SystemCallName(SystemCall call);
// How many calls of this kind were made since the last reset.
unsigned SystemCallCount(SystemCall call);
// Makes calls number `nth` to `nth` + `times` - 1 of this kind, counted from
// the last reset, fail with `err` without reaching the system. A `times` of 0
// fails every call from the n-th on.
void FailSystemCall(SystemCall call, unsigned nth, int err, unsigned times = 1);
// Called with each call's kind and number before it is made (or failed).
void SetSystemCallObserver(void (*observer)(SystemCall call, unsigned nth));

// The calls themselves, as platform/ makes them. One that fails with EINTR
// while a stop signal is pending ends the program as that signal says
// (HearInterruption), never as a failed call; any other interruption is
// handed back, for the caller to make the call again.
namespace sys {
#define NODAPEX_CALL_DECLARATION(name, result, params, args, failed) result name params;
NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_DECLARATION)
#undef NODAPEX_CALL_DECLARATION
}  // namespace sys

}  // namespace nodapex
