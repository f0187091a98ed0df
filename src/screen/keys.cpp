#include "screen/keys.h"

namespace nodapex {

// Scan codes of the letters A to Z on the PC keyboard.
static constexpr std::uint8_t kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

KeyCode AltKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return Key::None;
  return static_cast<KeyCode>(kLetterScan[letter - 'A'] << 8);
}

}  // namespace nodapex
