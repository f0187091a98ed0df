#include "program_state.h"

#include "output/peers/binkd.h"
#include "platform/closing_notes.h"
#include "platform/system_programs.h"
#include "record/message_header.h"
#include "record/node_application.h"
#include "record/settings_block.h"
#include "screen/form.h"
#include "screen/pick_list.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex::testing {

DateTime TestDateTime() { return DateTime{2026, 3, 5, 9, 7, 3}; }

void ResetProgramState() {
  application = NodeApplication{};
  LoadSettings();
  ClearMessageHeader();
  ResetScreenState();
  Prompts() = PromptSettings{};
  ResetPickList();
  ResetForms();
  SetDateTimeSource(TestDateTime);
  ResetSystemProgramDirectories();
  // The machine's own binkd configuration never reaches a test.
  SetBinkdConfigPlaces({});
  ClearClosingNotes();
}

}  // namespace nodapex::testing
