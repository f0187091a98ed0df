// A fixture for the program's screens: the screen fixture, and an end of the
// program that the test can catch.
#pragma once

#include <gtest/gtest.h>

#include "platform/files.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen_fixture.h"

namespace nodapex::testing {

// Thrown in place of ending the program.
struct ProgramEnded {
  int code;
};

inline void ThrowProgramEnded(int code) { throw ProgramEnded{code}; }

class AppTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    SetEndProgramHandler(ThrowProgramEnded);
  }
  void TearDown() override {
    SetEndProgramHandler(nullptr);
    ScreenFixture::TearDown();
  }
  Grid& screen() { return TheScreen(); }
};

}  // namespace nodapex::testing
