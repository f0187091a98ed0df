#include "output/peers/config_reading.h"

#include <utility>

namespace nodapex {

ConfigReading::ConfigReading(ConfigFileReader read, ConfigFileIdentity identify,
                             ConfigBudget budget)
    : read_(std::move(read)), identify_(std::move(identify)), left_(budget) {}

std::optional<std::string> ConfigReading::Read(const NativePath& path) {
  if (spent_ || !read_) return std::nullopt;
  std::optional<std::string> identity = identify_ ? identify_(path) : std::optional<std::string>(path.str());
  // A file that cannot be told apart cannot be read safely once only.
  if (!identity || !seen_.insert(*identity).second) return std::nullopt;
  std::optional<std::string> bytes = read_(path);
  if (!bytes) return std::nullopt;
  if (!Hold(bytes->size())) return std::nullopt;
  return bytes;
}

bool ConfigReading::Hold(std::size_t bytes) {
  if (spent_) return false;
  if (bytes > left_.bytes) {
    spent_ = true;
    return false;
  }
  left_.bytes -= bytes;
  return true;
}

bool ConfigReading::Statement() {
  if (spent_) return false;
  if (left_.statements == 0) {
    spent_ = true;
    return false;
  }
  --left_.statements;
  return true;
}

}  // namespace nodapex
