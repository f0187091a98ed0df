/*
 * Takes the applicant through the screens in a fixed order. The mode menu comes first because
 * isUpdate decides whether Intro.txt and Info.txt are shown, and the application file is written
 * once the questions are done.
 */
#include "app/mode_menu.h"
#include "app/node_application.h"
#include "app/title_frame.h"
#include "config/settings_block.h"
#include "entry/entry.h"
#include "output/output.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "screen/screen.h"

namespace nodapex {

void RunApplication() {
  SetKeyHook(KeyHook);
  ModeMenu();
  if (FileExists("Intro.txt") && !application.isUpdate) ShowTextFile("Intro.txt", " INTRO.TXT  ");
  DrawTitleFrame();
  HideCursor();
  EnterSystemInformation();
  HideCursor();
  ChooseModem();
  ChooseMailer();
  AskMailerAndTosser();
  application.nodeNumber = settings.defaultNewNode;
  WriteApplicationFile();
  if (FileExists("Info.txt") && !application.isUpdate) ShowTextFile("Info.txt", " INFO.TXT  ");
  RestoreVideoMode();
  EndProgram(0);
}

}  // namespace nodapex
