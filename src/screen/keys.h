// Key codes as the PC keyboard BIOS gave them: a character in the low byte, or
// an extended key as its scan code in the high byte.
#pragma once

#include <cstdint>

namespace nodapex {

using KeyCode = std::uint16_t;

namespace Key {
constexpr KeyCode None = 0x0000;
// Ctrl with a letter gives the letter's place in the alphabet.
constexpr KeyCode CtrlA = 0x0001;
constexpr KeyCode CtrlE = 0x0005;
constexpr KeyCode CtrlK = 0x000B;
constexpr KeyCode CtrlU = 0x0015;
constexpr KeyCode CtrlW = 0x0017;
constexpr KeyCode Backspace = 0x0008;
constexpr KeyCode Tab = 0x0009;
constexpr KeyCode Enter = 0x000D;
constexpr KeyCode Esc = 0x001B;
constexpr KeyCode Space = 0x0020;
constexpr KeyCode ShiftTab = 0x0F00;
constexpr KeyCode AltE = 0x1200;
constexpr KeyCode AltD = 0x2000;
constexpr KeyCode F1 = 0x3B00;
constexpr KeyCode F2 = 0x3C00;
constexpr KeyCode F3 = 0x3D00;
constexpr KeyCode F4 = 0x3E00;
constexpr KeyCode F5 = 0x3F00;
constexpr KeyCode F6 = 0x4000;
constexpr KeyCode F7 = 0x4100;
constexpr KeyCode F8 = 0x4200;
constexpr KeyCode F9 = 0x4300;
constexpr KeyCode F10 = 0x4400;
constexpr KeyCode Home = 0x4700;
constexpr KeyCode Up = 0x4800;
constexpr KeyCode PgUp = 0x4900;
constexpr KeyCode Left = 0x4B00;
constexpr KeyCode Right = 0x4D00;
constexpr KeyCode End = 0x4F00;
constexpr KeyCode Down = 0x5000;
constexpr KeyCode PgDn = 0x5100;
constexpr KeyCode Ins = 0x5200;
constexpr KeyCode Del = 0x5300;
constexpr KeyCode CtrlPgUp = 0x8400;
constexpr KeyCode CtrlPgDn = 0x7600;
constexpr KeyCode CtrlHome = 0x7700;
constexpr KeyCode CtrlEnd = 0x7500;
}  // namespace Key

// The key code of Alt with a letter ("a" to "z", either case), or Key::None.
KeyCode AltKey(char letter);
// True for a key that types a character (code page 437, 32 to 255 but 127).
inline bool IsCharKey(KeyCode key) { return key >= 32 && key <= 255 && key != 127; }

}  // namespace nodapex
