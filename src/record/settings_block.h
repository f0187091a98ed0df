// The NC's four settings, carried as initialised data inside the executable.
#pragma once

#include <cstdint>
#include <string>

#include "text/text.h"

namespace nodapex {

struct SettingsBlock {
  Text networkName;
  bool freeFormPhone = false;
  Text defaultNcNode;
  Text defaultNewNode;
};

// The settings of this run, read from the executable's data at start.
extern SettingsBlock settings;

// The block as it lies in the executable: a signature, then each text as a
// length byte and room for 255 characters, the flag as one byte.
struct SettingsImage {
  char signature[16];
  std::uint8_t networkNameLength;
  char networkName[255];
  std::uint8_t freeFormPhone;
  std::uint8_t defaultNcNodeLength;
  char defaultNcNode[255];
  std::uint8_t defaultNewNodeLength;
  char defaultNewNode[255];
};
static_assert(sizeof(SettingsImage) == 16 + 256 + 1 + 256 + 256, "the block has no padding");

extern const char kSettingsSignature[16];

// Reads the block of the running executable into `settings`.
void LoadSettings();
// The block's bytes for the values in `settings`.
std::string SettingsImageBytes(const SettingsBlock& values);
// Reads a block from its bytes; false when the signature is not there.
bool ParseSettingsImage(const std::string& bytes, SettingsBlock& values);
// The file offset of the block in the running executable, or -1 when it
// cannot be told.
long long SettingsFileOffset();

}  // namespace nodapex
