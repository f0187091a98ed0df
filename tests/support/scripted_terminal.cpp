/*
 * Plays scripted keys, mouse events and pauses to the program and keeps the screens it shows. Poll
 * takes items from the front of the script and moves a virtual clock by the pauses, so a test
 * spends no real time waiting.
 */
#include "scripted_terminal.h"

namespace nodapex {

void ScriptedTerminal::Type(const std::string& text) {
  for (unsigned char c : text) script_.push_back(ScriptItem(static_cast<KeyCode>(c)));
}

void ScriptedTerminal::Show(const Grid& grid) {
  shown_ = grid;
  ++shows_;
  if (recording_ && (history_.empty() || !(history_.back() == grid))) history_.push_back(grid);
}

InputEvent ScriptedTerminal::Poll(int timeoutMs) {
  long long left = timeoutMs;
  while (true) {
    if (script_.empty()) {
      if (timeoutMs >= 0) {
        now_ += left;
        return InputEvent{};
      }
      // A negative timeout waits without end, and no input can come any more: throw instead of
      // hanging.
      throw ScriptExhausted("the script has no more keys; the screen:\n" + shown_.Dump());
    }
    ScriptItem& item = script_.front();
    if (item.kind == ScriptItem::WaitItem) {
      // A pause that outlasts the timeout is only shortened: Poll(100) on Wait(250) returns an
      // empty event and leaves 150. A shorter one is used up, and the next item gets the time
      // left.
      if (timeoutMs >= 0 && item.ms >= left) {
        now_ += left;
        item.ms -= static_cast<int>(left);
        if (item.ms == 0) script_.pop_front();
        return InputEvent{};
      }
      now_ += item.ms;
      left -= item.ms;
      script_.pop_front();
      continue;
    }
    InputEvent ev = item.kind == ScriptItem::KeyItem ? InputEvent::Of(item.key)
                                                     : InputEvent::Of(item.mouse);
    script_.pop_front();
    return ev;
  }
}

bool ScriptedTerminal::EverShowed(int row, const std::string& text) const {
  for (const Grid& g : history_)
    if (g.Row(row).find(text) != std::string::npos) return true;
  return false;
}

void ScriptedTerminal::FlushInput() {
  while (!script_.empty() && script_.front().kind != ScriptItem::WaitItem) script_.pop_front();
}

}  // namespace nodapex
