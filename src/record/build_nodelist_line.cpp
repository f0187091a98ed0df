/*
 * Joins the application's fields with commas into one new line, leaving the record itself
 * unchanged.
 */
#include "record/build_nodelist_line.h"

namespace nodapex {

Text BuildNodelistLine(const NodeApplication& a) {
  const Text& node = a.isUpdate ? a.currentNode : a.nodeNumber;
  Text line = Text(",") + node + "," + a.bbsName + "," + Strip(a.city, 'A', ',') + "_" + a.state +
              "," + a.sysopName + "," + a.bbsPhone + "," + a.speedFlags + "," + a.extraFlags;
  // Done last, so blanks within every field are covered.
  ReplaceChar(line, ' ', '_');
  return line;
}

}  // namespace nodapex
