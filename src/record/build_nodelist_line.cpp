#include "record/build_nodelist_line.h"

namespace nodapex {

Text BuildNodelistLine(const NodeApplication& a) {
  const Text& node = a.isUpdate ? a.currentNode : a.nodeNumber;
  Text flags = a.extraFlags;
  // Without kept flags an empty extraFlags leaves the line ending in ",".
  if (!a.keptFlags.empty()) flags = flags.empty() ? a.keptFlags : flags + "," + a.keptFlags;
  Text line = Text(",") + node + "," + a.bbsName + "," + Strip(a.city, 'A', ',') + "_" + a.state +
              "," + a.sysopName + "," + a.bbsPhone + "," + a.speedFlags + "," + flags;
  ReplaceChar(line, ' ', '_');
  return line;
}

}  // namespace nodapex
