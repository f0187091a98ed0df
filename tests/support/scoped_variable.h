// An environment variable set, or unset, for the life of a test object.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace nodapex::testing {

class ScopedVariable {
 public:
  // Sets `name` to `value`; a null `value` unsets it.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

  void Set(const char* value) {
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// No tosser configuration of the machine running the tests reaches them:
// FIDOCONFIG names a file that cannot exist and CMCONFIGFILE is unset, so
// only the current directory could offer one.
struct NoTosserConfiguration {
  ScopedVariable fidoconfig{"FIDOCONFIG", "/dev/null/fidoconfig"};
  ScopedVariable cmconfigfile{"CMCONFIGFILE", nullptr};
};

}  // namespace nodapex::testing
