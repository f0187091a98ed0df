#include "app/node_application.h"
#include "output/output.h"

namespace nodapex {

Text DeriveFileBase(const Text& sysopName) {
  Text base = LeftChars(ExtractWords(sysopName, 2, 1), 8);
  if (base.empty()) return "NewUser";
  // The name comes from what the user typed: a "/" would put the file in
  // another directory, so it stands as "_" instead.
  ReplaceChar(base, '/', '_');
  ReplaceChar(base, '\0', '_');
  return base;
}

Text BuildNodelistLine(const Text& node) {
  const NodeApplication& a = application;
  Text line = Text(",") + node + "," + a.bbsName + "," + Strip(a.city, 'A', ',') + "_" + a.state +
              "," + a.sysopName + "," + a.bbsPhone + "," + a.speedFlags + "," + a.extraFlags;
  ReplaceChar(line, ' ', '_');
  return line;
}

}  // namespace nodapex
