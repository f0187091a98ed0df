#include "output/message_fields.h"

namespace nodapex {

namespace {

// How many bytes of `text` a room keeps beside its byte 0.
std::size_t Kept(const Text& text, std::size_t room) {
  return text.size() < room ? text.size() : room - 1;
}

}  // namespace

void PutWord(std::string& out, std::uint16_t word) {
  out += static_cast<char>(word & 0xFF);
  out += static_cast<char>(word >> 8);
}

void PutText(std::string& out, const Text& text, std::size_t room) {
  std::size_t n = Kept(text, room);
  out.append(text.str(), 0, n);
  out.append(room - n, '\0');
}

void PutEndedText(std::string& out, const Text& text, std::size_t room) {
  out.append(text.str(), 0, Kept(text, room));
  out += '\0';
}

}  // namespace nodapex
