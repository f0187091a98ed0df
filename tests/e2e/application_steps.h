// The steps of a new application as a user takes them, shared by the
// end-to-end tests that need the run to reach a later screen, and the
// answers of the configuration mode.
#pragma once

#include <string>

#include "vterm_harness.h"

namespace nodapex::e2e {

inline bool WaitForModeMenu(TerminalSession& s) {
  // The bar on row 25 is the last part of the screen to arrive.
  return s.WaitForScreenText("Update your Current Nodelist Entry") &&
         s.WaitFor([&] { return !s.CursorVisible() && s.Bg(80, 25) == 7; },
                   "the whole menu screen");
}

inline bool WaitForForm(TerminalSession& s) {
  return s.WaitForText(8, " BBS Name") &&
         s.WaitFor([&] { return s.CursorRow() == 8 && s.CursorCol() == 23; },
                   "the cursor in the first field");
}

// From the mode menu through the form: John Smith of Some BBS, Dallas TX.
inline bool FillInTheForm(TerminalSession& s) {
  if (!WaitForModeMenu(s)) return false;
  s.SendKeys("a");
  if (!WaitForForm(s)) return false;
  s.SendKeys("Some BBS\rJohn Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201");
  s.SendKey(PcKey::Up);  // stores the zip code
  if (!s.WaitFor([&] { return s.CursorRow() == 15; }, "the cursor in the state field")) return false;
  s.SendKey(PcKey::F10);
  return s.WaitForText(25, "Please choose your modem type/model");
}

// The lists and questions after the form: modem 10, mailer 2, Fmail, CM, no BBS.
inline bool AnswerTheQuestions(TerminalSession& s) {
  for (int i = 1; i < 10; ++i) s.SendKey(PcKey::Down);
  s.SendKey(PcKey::Enter);
  if (!s.WaitForText(25, "Choose the correct Mailer!")) return false;
  s.SendKey(PcKey::Down);
  s.SendKey(PcKey::Enter);
  if (!s.WaitForText(14, "What Mail Tosser are you using")) return false;
  s.SendKeys("Fmail\r");
  if (!s.WaitForText(13, "What is your Mailer/Frontend Name and Version")) return false;
  if (!s.WaitForText(14, "FrontDoor  2.01")) return false;
  s.SendKeys("\r");
  if (!s.WaitForScreenText("continues mail (CM)")) return false;
  s.SendKeys("Y");
  if (!s.WaitForScreenText("Is there a BBS attached to the Mailer")) return false;
  s.SendKeys("N");
  return true;
}

// From the mode menu to the summary of the application file.
inline bool ApplyUpToTheSummary(TerminalSession& s) {
  return FillInTheForm(s) && AnswerTheQuestions(s) && s.WaitForText(7, "has been created in");
}

// Answers the configuration mode's four prompts: the phone style, then the
// three texts ("" keeps the value offered).
inline bool AnswerThePrompts(TerminalSession& s, const std::string& phone, const std::string& name,
                             const std::string& ncNode, const std::string& newNode) {
  if (!s.WaitForText(14, " Use Free Form Phone Number Format ? ")) return false;
  s.SendKeys(phone);
  if (!s.WaitForText(14, "Please enter your NetWork name ")) return false;
  s.SendKeys(name + "\r");
  if (!s.WaitForText(14, "Please enter the Default NC Node Number ")) return false;
  s.SendKeys(ncNode + "\r");
  if (!s.WaitForText(14, "Please enter the Default New App Node Number ")) return false;
  s.SendKeys(newNode + "\r");
  return true;
}

// Ends the run through the quit confirmation, from any screen that reads keys
// through the key hook.
inline int QuitTheRun(TerminalSession& s) {
  s.SendKey(PcKey::Escape);
  if (!s.WaitForScreenText("Quit, Are you Sure ?")) return -1;
  s.SendKeys("Y");
  return s.WaitExit();
}

}  // namespace nodapex::e2e
