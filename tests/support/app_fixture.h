// A fixture for the program's screens: the screen fixture, and an end of the
// program that the test can catch.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/program_end.h"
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

// A file that holds the settings block `values` where the running program
// has it, as a copy of this program would: the block at its offset, the rest
// left as a hole.
inline void WriteProgramLike(const std::string& path, const SettingsBlock& values,
                             mode_t mode = 0755) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.seekp(SettingsFileOffset());
  std::string block = SettingsImageBytes(values);
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  chmod(path.c_str(), mode);
}

// Says `msg` on standard error in one write, as a signal handler may: how a
// death test's child tells where it got.
inline void Say(const char* msg) {
  ssize_t ignored = write(2, msg, std::strlen(msg));
  (void)ignored;
}

// A terminal restorer for death tests: it only says so, on standard error,
// before the report that must follow it.
inline void SayTerminalRestored() { Say("terminal restored\n"); }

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
