// A fixture for update mode's screens: the program's screens run in a fresh
// directory, which is also the home directory, with a small nodelist there.
#pragma once

#include <cstdlib>
#include <string>

#include "app_fixture.h"
#include "temp_dir.h"

namespace nodapex::testing {

// Three entries of zone 1, a Ctrl-Z at the end.
inline const char* const kSmallNodelist =
    ";A FidoNet Nodelist for Friday, January 5, 2024\r\n"
    "Host,482,Metro_Net,Dallas_TX,Jim_Roe,1-214-555-0000,9600,CM\r\n"
    ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA\r\n"
    ",4,Caf\x82_BBS,Paris,Ren\x82_Roux,33-1-555-4444,9600,XA\r\n"
    "\x1a";

class NodelistTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const char* home = std::getenv("HOME");
    hadHome_ = home != nullptr;
    if (home) home_ = home;
    setenv("HOME", dir.path().c_str(), 1);
    dir.Write("NODELIST.123", kSmallNodelist);
  }
  void TearDown() override {
    if (hadHome_)
      setenv("HOME", home_.c_str(), 1);
    else
      unsetenv("HOME");
    AppTest::TearDown();
  }

  TempDir dir;

 private:
  std::string home_;
  bool hadHome_ = false;
};

}  // namespace nodapex::testing
