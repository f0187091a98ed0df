#include "config/run_configuration.h"

#include <string>

#include "config/write_settings.h"
#include "frame/draw_title_frame.h"
#include "platform/dos.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/paths.h"
#include "record/settings_block.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// The three text settings, asked in this order.
struct SettingPrompt {
  int column;
  int width;  // a longer stored value is offered, and kept, cut to it
  const char* prompt;
  Text SettingsBlock::*value;
  bool required;     // left empty, the mode ends without writing anything
  const char* hint;  // on row 17 while the prompt is open, or none
  int clearFrom;     // the pattern comes back over this row to 18 afterwards
};

const SettingPrompt kSettingPrompts[] = {
    {7, 35, "Please enter your NetWork name ", &SettingsBlock::networkName, true, nullptr, 12},
    {4, 20, "Please enter the Default NC Node Number ", &SettingsBlock::defaultNcNode, false,
     nullptr, 12},
    {4, 20, "Please enter the Default New App Node Number ", &SettingsBlock::defaultNewNode, true,
     "\xF0 Use NODE number ONLY the NET number will be added automatically \xF0", 16},
};

[[noreturn]] void EndWithoutWriting() {
  RestoreVideoMode();
  EndProgram(0);
}

}  // namespace

void RunConfiguration() {
  DrawTitleFrame();
  FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  PromptSettings& p = Prompts();
  p.eraseOnFirstKey = true;
  p.insertMode = true;
  p.escapeAllowed = false;
  SetPromptColours(15, 1, 11, 1, 0, 7);
  WriteCentred(17, 0, 7, "\xF0 This is useful if you have international nodes, Nodapex will not \xF0");
  WriteCentred(18, 0, 7, "\xF0 force North American Formatted Phone Numbers (X-XXX-XXX-XXXX)    \xF0");
  PromptYesNo(20, 14, " Use Free Form Phone Number Format ? ", kFrameSingle, settings.freeFormPhone);
  FillArea(1, 16, 80, 18, 7, 0, '\xB1');
  for (const SettingPrompt& s : kSettingPrompts) {
    if (s.hint) WriteCentred(17, 0, 7, s.hint);
    Text& value = settings.*s.value;
    value = LeftChars(value, s.width);
    PromptString(s.column, 14, s.width, s.prompt, kFrameSingle, value);
    if (s.required && value.empty()) EndWithoutWriting();
    FillArea(1, s.clearFrom, 80, 18, 7, 0, '\xB1');
  }
  std::string written = WriteSettings();
  const std::string closing = "Your update has been coded into ";
  FillArea(1, 5, 80, 25, 0, 0, '\0');
  WriteAt(1, 12, 14, 0, Text(closing) + TextFromNative(written) + " !");
  GotoXY(1, 20);
  ShowCursor();
  UpdateScreen();
  // The line must outlast the program's screen: it goes to the terminal's
  // own screen once that is back, the cursor on the line below.
  RestoreVideoMode();
  WriteStandardOutput(closing + PrintableName(written) + " !\n");
  EndProgram(0);
}

}  // namespace nodapex
