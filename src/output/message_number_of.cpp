/*
 * Converts a file name up to its first dot, or whole without one.
 */
#include "output/message_number_of.h"

namespace nodapex {

std::int16_t MessageNumberOf(const Text& fileName) {
  const std::string& name = fileName.str();
  return TextToInt(Text(name.substr(0, name.find('.'))));
}

}  // namespace nodapex
