/*
 * Replaces the settings block in a copy of an executable's bytes, after checking that the bytes at
 * the offset have the block's form; the input itself is left unchanged.
 */
#include "config/patch_settings_image.h"

#include <cstddef>
#include <cstring>

namespace nodapex {

namespace {

// A text's length byte, then room for 255 characters of which the rest is zero.
bool TextFieldFits(std::string_view block, std::size_t at) {
  // Read as unsigned, so that a length of 200 does not turn negative. With length 5, the 250 bytes
  // from at + 6 must be zero.
  std::size_t length = static_cast<unsigned char>(block[at]);
  std::string_view rest = block.substr(at + 1 + length, 255 - length);
  return rest.find_first_not_of('\0') == std::string_view::npos;
}

bool HoldsSettingsBlock(std::string_view block) {
  if (std::memcmp(block.data(), kSettingsSignature, sizeof kSettingsSignature) != 0) return false;
  unsigned char flag = static_cast<unsigned char>(block[offsetof(SettingsImage, freeFormPhone)]);
  return flag <= 1 && TextFieldFits(block, offsetof(SettingsImage, networkNameLength)) &&
         TextFieldFits(block, offsetof(SettingsImage, defaultNcNodeLength)) &&
         TextFieldFits(block, offsetof(SettingsImage, defaultNewNodeLength));
}

}  // namespace

std::optional<std::string> PatchSettingsImage(std::string_view executable, long long offset,
                                              const SettingsBlock& values) {
  constexpr long long kSize = sizeof(SettingsImage);
  // The signed subtraction gives a negative limit when the file is shorter than the block, so even
  // offset 0 is refused and substr stays in range.
  if (offset < 0 || offset > static_cast<long long>(executable.size()) - kSize) return std::nullopt;
  std::size_t at = static_cast<std::size_t>(offset);
  if (!HoldsSettingsBlock(executable.substr(at, kSize))) return std::nullopt;
  std::string patched(executable);
  patched.replace(at, kSize, SettingsImageBytes(values));
  return patched;
}

}  // namespace nodapex
