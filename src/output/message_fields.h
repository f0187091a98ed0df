// How stored messages and packets hold their fields: 16-bit words low byte
// first, texts in a room of a fixed number of bytes that keeps a byte 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/text.h"

namespace nodapex {

// Appends `word`, low byte first whatever the machine's order.
void PutWord(std::string& out, std::uint16_t word);

// Appends a field of `room` bytes: at most room - 1 bytes of `text`, the rest
// byte 0.
void PutText(std::string& out, const Text& text, std::size_t room);

// Appends at most room - 1 bytes of `text` and the byte 0 that ends them, as
// a packed message holds its names.
void PutEndedText(std::string& out, const Text& text, std::size_t room);

}  // namespace nodapex
