// Running out of memory and an exception nothing caught: the fatal report,
// after the terminal is given back.

#include <unistd.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "app_fixture.h"
#include "platform/program_end.h"
#include "platform/signals.h"

namespace nodapex {
namespace {

[[noreturn]] void Throw() { throw std::runtime_error("nobody catches this"); }
// An exception that leaves a function promising none: nothing can catch it.
void ThrowPastNoexcept() noexcept { Throw(); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAllocator = true;  // it aborts on such a size instead of failing it
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif
#else
constexpr bool kSanitizedAllocator = false;
#endif

TEST(FatalErrors, OutOfMemoryAndUncaughtExceptionsAreReported) {
  if (!kSanitizedAllocator) {
    EXPECT_EXIT(
        {
          SetTerminalRestorer(testing::SayTerminalRestored);
          InstallFatalErrorHandlers();
          // More than any machine has: the allocation fails.
          std::vector<char> huge(std::size_t(1) << 62);
          huge[0] = 1;
        },
        ::testing::ExitedWithCode(203),
        "^terminal restored\nRuntime error 203 at allocate memory\\.\n$");
  }
  EXPECT_EXIT(
      {
        SetTerminalRestorer(testing::SayTerminalRestored);
        InstallFatalErrorHandlers();
        ThrowPastNoexcept();
      },
      ::testing::ExitedWithCode(217), "^terminal restored\nRuntime error 217 at unhandled exception\\.\n$");
}

}  // namespace
}  // namespace nodapex
