#include "app/run_application.h"

#include "app/mode_menu.h"
#include "app/show_text_file.h"
#include "entry/ask_mailer_and_tosser.h"
#include "entry/choose_mailer.h"
#include "entry/choose_modem.h"
#include "entry/enter_system_information.h"
#include "entry/run_questionnaire.h"
#include "frame/draw_title_frame.h"
#include "frame/key_hook.h"
#include "output/write_application_file.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "record/node_application.h"
#include "record/settings_block.h"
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
  // Must come before AskMailerAndTosser: it assigns extraFlags afresh, which would wipe out an
  // added CM or MO, and it proposes the mailer name edited there.
  ChooseMailer();
  AskMailerAndTosser();
  if (FileExists("Nodapex.ext")) RunQuestionnaire();
  application.nodeNumber = settings.defaultNewNode;
  WriteApplicationFile();
  if (FileExists("Info.txt") && !application.isUpdate) ShowTextFile("Info.txt", " INFO.TXT  ");
  RestoreVideoMode();
  EndProgram(0);
}

}  // namespace nodapex
