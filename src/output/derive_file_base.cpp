#include "output/derive_file_base.h"

namespace nodapex {

Text DeriveFileBase(const Text& sysopName) {
  Text base = LeftChars(ExtractWords(sysopName, 2, 1), 8);
  if (base.empty()) return "NewUser";
  // The name comes from what the user typed: a "/" would put the file in
  // another directory, so it stands as "_" instead.
  ReplaceChar(base, '/', '_');
  ReplaceChar(base, '\0', '_');
  // A name beginning with "." is hidden, from "ls" and from the program's own
  // searches, though the summary names it.
  if (base[0] == '.') base.set(0, '_');
  return base;
}

}  // namespace nodapex
