// Numbering a netmail directory of many messages, beside `ls -f | wc -l` on
// the same directory. Each side is one child process whose wall time is
// taken, the best of several runs:
//
//   message_numbering DIR           the two times and their ratio
//   message_numbering --scan DIR    prints HighestMessageNumber of DIR

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output/highest_message_number.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;

// Runs `argv` with its output into a pipe that is read here; the lines it
// wrote, or -1 when it failed.
long RunCountingLines(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  long lines = 0;
  char buf[65536];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) lines += std::count(buf, buf + n, '\n');
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : -1;
}

// The best wall time of kRuns runs, in milliseconds.
double BestMs(const std::vector<std::string>& args, long& lines) {
  double best = 1e18;
  for (int i = 0; i < kRuns; ++i) {
    Clock::time_point start = Clock::now();
    lines = RunCountingLines(args);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    best = std::min(best, ms);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) {
    std::printf("%d\n", nodapex::HighestMessageNumber(nodapex::Text(argv[2])));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  long entries = 0, printed = 0;
  RunCountingLines({"ls", "-f", dir});  // the directory into the cache
  double ls = BestMs({"ls", "-f", dir}, entries);
  double ours = BestMs({"/proc/self/exe", "--scan", dir}, printed);
  if (entries < 0 || printed != 1) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }
  std::printf("ls -f | wc -l          %8.2f ms  (%ld entries)\n", ls, entries);
  std::printf("HighestMessageNumber   %8.2f ms\n", ours);
  std::printf("ratio                  %8.2f  (goal: at most 1.5)\n", ours / ls);
  return 0;
}
