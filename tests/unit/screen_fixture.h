// A fixture for toolkit tests: a fresh screen, the default prompt and list
// settings, and a scripted terminal installed for the test.
#pragma once

#include <gtest/gtest.h>

#include "screen/pick_list.h"
#include "screen/prompt.h"
#include "screen/screen.h"
#include "screen/scripted_terminal.h"

namespace nodapex::testing {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenState();
    Prompts() = PromptSettings{};
    PickListSettings() = ListSettings{};
    SetTerminal(&term);
  }
  void TearDown() override {
    ResetScreenState();
    SetTerminal(nullptr);
    Prompts() = PromptSettings{};
    PickListSettings() = ListSettings{};
  }

  ScriptedTerminal term;
};

}  // namespace nodapex::testing
