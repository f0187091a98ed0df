// A fixture for the program's screens: fresh record, delivered settings, a
// scripted terminal, and an end of the program that the test can catch.
#pragma once

#include <gtest/gtest.h>

#include "app/node_application.h"
#include "config/settings_block.h"
#include "platform/files.h"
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
    application = NodeApplication{};
    settings = SettingsBlock{"Nodapex v3.26", false, "", "999"};
    SetEndProgramHandler(ThrowProgramEnded);
  }
  void TearDown() override {
    SetEndProgramHandler(nullptr);
    ScreenFixture::TearDown();
  }
  Grid& screen() { return TheScreen(); }
};

}  // namespace nodapex::testing
