// A fixture for the program's screens: fresh record, delivered settings, a
// scripted terminal, and an end of the program that the test can catch.
#pragma once

#include <gtest/gtest.h>

#include "app/node_application.h"
#include "config/settings_block.h"
#include "platform/files.h"
#include "screen/prompt.h"
#include "screen/pick_list.h"
#include "screen/screen.h"
#include "screen/scripted_terminal.h"

namespace nodapex::testing {

// Thrown in place of ending the program.
struct ProgramEnded {
  int code;
};

inline void ThrowProgramEnded(int code) { throw ProgramEnded{code}; }

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application = NodeApplication{};
    settings = SettingsBlock{"Nodapex v3.26", false, "", "999"};
    Prompts() = PromptSettings{};
    PickListSettings() = ListSettings{};
    ResetScreenState();
    SetTerminal(&term);
    SetEndProgramHandler(ThrowProgramEnded);
  }
  void TearDown() override {
    SetEndProgramHandler(nullptr);
    ResetScreenState();
    SetTerminal(nullptr);
  }
  Grid& screen() { return TheScreen(); }

  ScriptedTerminal term;
};

}  // namespace nodapex::testing
