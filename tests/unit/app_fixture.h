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

// The applicant of the application file's tests: John Smith of Some BBS in
// Dallas, his form, modem and mailer filled in, node number 999.
inline void ApplicantOfDallas() {
  NodeApplication& a = application;
  a.bbsName = "Some BBS";
  a.sysopName = "John Smith";
  a.birthDate = "01/01/1960";
  a.bbsPhone = "1-214-555-1234";
  a.voicePhone = "1-214-555-4321";
  a.mailingAddress = "\xFA";
  a.city = "Dallas";
  a.state = "TX";
  a.zipCode = "75201";
  a.mailerName = "FrontDoor  2.01";
  a.tosserName = "Fmail";
  a.speedFlags = "9600,H14,V32b,V42b";
  a.extraFlags = "XA,CM,MO";
  a.nodeNumber = "999";
}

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
