// A fixture for toolkit and screen tests: the program state as at start and
// a fresh scripted terminal for each case.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program_state.h"
#include "screen/screen.h"
#include "scripted_terminal.h"

namespace nodapex::testing {

// The ASCII text at column 7 of `row`, as long as `like`: where the summary
// of the application file and the closing box write their lines.
inline std::string At7(const Grid& g, int row, const std::string& like) {
  return g.Row(row, 7, 6 + static_cast<int>(like.size()));
}

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    ResetProgramState();
    SetTerminal(nullptr);
  }
  // Starts over, as a new case would: the program state and a new terminal.
  // Each row of a table of cases begins with it.
  void Fresh() {
    ResetProgramState();
    term = ScriptedTerminal();
    SetTerminal(&term);
    Prepare();
  }
  // What a fixture sets up for each case, after the reset.
  virtual void Prepare() {}

  ScriptedTerminal term;
};

}  // namespace nodapex::testing
