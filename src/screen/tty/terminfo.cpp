#include "screen/tty/terminfo.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include <curses.h>  // term.h needs its types
#include <term.h>

namespace nodapex {

bool LoadTerminalDescription(int fd, const char* name) {
  // setupterm makes the new description current and forgets the old one:
  // free it, so that loading another terminal's leaks nothing.
  TERMINAL* previous = cur_term;
  int err = 0;
  bool loaded = setupterm(name, fd, &err) == OK;
  if (loaded && previous != nullptr && previous != cur_term) del_curterm(previous);
  return loaded;
}

std::vector<std::string> DescriptionFiles(const std::string& name, const char* terminfo,
                                          const char* home, const char* terminfoDirs) {
  // Debian's libtinfo's own places, as `infocmp -D` lists them.
  static constexpr const char* kSystemPlaces[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> files;
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) return files;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  auto in = [&](std::string_view dir) {
    if (dir.empty()) return;
    std::string base(dir);
    files.push_back(base + "/" + name[0] + "/" + name);
    files.push_back(base + "/" + hex + "/" + name);
  };
  auto system = [&] {
    for (const char* place : kSystemPlaces) in(place);
  };
  if (terminfo != nullptr) in(terminfo);
  if (home != nullptr && *home != '\0') in(std::string(home) + "/.terminfo");
  if (terminfoDirs != nullptr) {
    std::string_view dirs(terminfoDirs);
    while (true) {
      std::size_t colon = dirs.find(':');
      std::string_view dir = dirs.substr(0, colon);
      if (dir.empty()) system();
      else in(dir);
      if (colon == std::string_view::npos) break;
      dirs.remove_prefix(colon + 1);
    }
  }
  system();
  return files;
}

std::string StringCapability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

int NumberCapability(const char* name) {
  int n = tigetnum(name);
  return n < 0 ? -1 : n;
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

std::string Unpadded(const std::string& capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      std::size_t end = capability.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

std::string Expand(const std::string& capability, int p1, int p2, int p3, int p4, int p5, int p6,
                   int p7, int p8, int p9) {
  if (capability.empty()) return {};
  if (capability.find('%') == std::string::npos) return Unpadded(capability);
  const char* s = tiparm(capability.c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9);
  return s ? Unpadded(s) : std::string();
}

}  // namespace nodapex
