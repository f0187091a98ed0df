/*
 * Resolves the directory's name, then leaves finding the highest number to MessageNumbering.
 */
#include "output/highest_message_number.h"

#include "output/message_numbering.h"
#include "platform/dos.h"

namespace nodapex {

int HighestMessageNumber(const Text& directory) {
  return MessageNumbering(ResolveName(directory)).Highest();
}

}  // namespace nodapex
