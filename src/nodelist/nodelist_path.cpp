#include "nodelist/nodelist_path.h"

#include "platform/dos.h"

namespace nodapex {

Text NodelistPath(const Text& typed) {
  if (typed.size() < 2 || typed[0] != '~' || typed[1] != '/') return typed;
  Text home = GetEnvironment("HOME");
  if (home.empty()) return typed;
  // "~/x" under a home of "/" is "/x", not "//x".
  if (home[home.size() - 1] == '/') home = LeftChars(home, home.length() - 1);
  return home + Text(typed.str().substr(1));
}

}  // namespace nodapex
