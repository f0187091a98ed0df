/*
 * Carries the settings inside the executable as a fixed-size image and converts between that image
 * and a SettingsBlock. LoadSettings copies the image out of the program's own memory and passes it
 * to ParseSettingsImage, which fills `settings`; before that call `settings` does not hold the
 * delivered values. SettingsImageBytes goes the other way, and SettingsFileOffset tells where in
 * the file the image lies.
 */
#include "record/settings_block.h"

#include <cstring>

#include "platform/executable_image.h"
#include "record/version.h"

namespace nodapex {

// Sixteen characters fill the array with no closing zero, so it is compared by size, not as a C
// string.
const char kSettingsSignature[16] = {'N', 'o', 'd', 'a', 'p', 'e', 'x', ' ',
                                     'S', 'e', 't', 't', 'i', 'n', 'g', 's'};

// The delivered values. The configuration mode rewrites these bytes in the
// executable file; the block must stay writable data, never folded into code.
// The network name as delivered is the program's name and version.
extern "C" {
__attribute__((used, aligned(16))) SettingsImage nodapexSettingsImage = {
    {'N', 'o', 'd', 'a', 'p', 'e', 'x', ' ', 'S', 'e', 't', 't', 'i', 'n', 'g', 's'},
    sizeof("Nodapex v" NODAPEX_VERSION) - 1, "Nodapex v" NODAPEX_VERSION,
    0,
    0, "",
    3, "999",
};
}

SettingsBlock settings;

// The length byte alone sets the end: a text of 255 characters fills its room and has no closing
// zero.
static Text TextOf(std::uint8_t length, const char* chars) {
  return Text(std::string(chars, length));
}

void LoadSettings() {
  // Read through a volatile view so the values come from the loaded data.
  SettingsImage image;
  const volatile unsigned char* src =
      reinterpret_cast<const volatile unsigned char*>(&nodapexSettingsImage);
  unsigned char* dst = reinterpret_cast<unsigned char*>(&image);
  for (std::size_t i = 0; i < sizeof image; ++i) dst[i] = src[i];
  std::string bytes(reinterpret_cast<const char*>(&image), sizeof image);
  ParseSettingsImage(bytes, settings);
}

std::string SettingsImageBytes(const SettingsBlock& values) {
  SettingsImage image;
  // Zeroing the unused room makes equal settings give equal bytes.
  std::memset(&image, 0, sizeof image);
  std::memcpy(image.signature, kSettingsSignature, sizeof image.signature);
  // The length byte and the room both rely on a text of at most 255 characters.
  image.networkNameLength = static_cast<std::uint8_t>(values.networkName.size());
  std::memcpy(image.networkName, values.networkName.c_str(), values.networkName.size());
  image.freeFormPhone = values.freeFormPhone ? 1 : 0;
  image.defaultNcNodeLength = static_cast<std::uint8_t>(values.defaultNcNode.size());
  std::memcpy(image.defaultNcNode, values.defaultNcNode.c_str(), values.defaultNcNode.size());
  image.defaultNewNodeLength = static_cast<std::uint8_t>(values.defaultNewNode.size());
  std::memcpy(image.defaultNewNode, values.defaultNewNode.c_str(), values.defaultNewNode.size());
  return std::string(reinterpret_cast<const char*>(&image), sizeof image);
}

bool ParseSettingsImage(const std::string& bytes, SettingsBlock& values) {
  // Size and signature are checked before the first assignment, so a rejected block leaves
  // `values` as it was.
  if (bytes.size() != sizeof(SettingsImage)) return false;
  SettingsImage image;
  std::memcpy(&image, bytes.data(), sizeof image);
  if (std::memcmp(image.signature, kSettingsSignature, sizeof image.signature) != 0) return false;
  values.networkName = TextOf(image.networkNameLength, image.networkName);
  values.freeFormPhone = image.freeFormPhone != 0;
  values.defaultNcNode = TextOf(image.defaultNcNodeLength, image.defaultNcNode);
  values.defaultNewNode = TextOf(image.defaultNewNodeLength, image.defaultNewNode);
  return true;
}

long long SettingsFileOffset() {
  return FileOffsetOfLoadedData(&nodapexSettingsImage, sizeof(SettingsImage));
}

}  // namespace nodapex
