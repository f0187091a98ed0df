// Preloaded into the program by an end-to-end test: a terminate comes just
// after the start-up's check of the current directory has made its hidden
// file, before the file is removed again. Whether that file stays behind
// tells whether the program's own handler heard the signal.
#include <dlfcn.h>
#include <signal.h>

#include <cstring>

extern "C" int mkostemp(char* pattern, int flags) {
  using Real = int (*)(char*, int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "mkostemp"));
  int fd = real(pattern, flags);
  if (fd >= 0 && std::strstr(pattern, ".nodapex.") != nullptr) raise(SIGTERM);
  return fd;
}
