// A terminal for tests: input from a script, time from a virtual clock.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/terminal.h"

namespace nodapex {

// One step of a script: a key, a mouse event, or a pause without input.
struct ScriptItem {
  enum Kind { KeyItem, MouseItem, WaitItem } kind = KeyItem;
  KeyCode key = Key::None;
  MouseEvent mouse;
  int ms = 0;

  ScriptItem(KeyCode k) : kind(KeyItem), key(k) {}  // NOLINT: keys read naturally in a script
  ScriptItem(Kind k, KeyCode key_, MouseEvent m, int ms_) : kind(k), key(key_), mouse(m), ms(ms_) {}
};

// `ms` milliseconds pass without a key.
inline ScriptItem Wait(int ms) { return ScriptItem(ScriptItem::WaitItem, Key::None, {}, ms); }
inline ScriptItem Click(int col, int row, MouseEvent::Button b = MouseEvent::Left) {
  return ScriptItem(ScriptItem::MouseItem, Key::None, MouseEvent{b, col, row}, 0);
}

// Thrown when the program reads a key the script does not have; it carries a
// dump of the screen.
class ScriptExhausted : public std::runtime_error {
 public:
  explicit ScriptExhausted(const std::string& what) : std::runtime_error(what) {}
};

class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;
  ScriptedTerminal(std::initializer_list<ScriptItem> script) : script_(script) {}

  void Add(std::initializer_list<ScriptItem> items) { script_.insert(script_.end(), items); }
  void Add(const ScriptItem& item) { script_.push_back(item); }
  // Appends the characters of `text` (code page 437) as keys.
  void Type(const std::string& text);
  bool ScriptDone() const { return script_.empty(); }
  std::size_t Remaining() const { return script_.size(); }

  void Show(const Grid& grid) override;
  InputEvent Poll(int timeoutMs) override;
  long long NowMs() override { return now_; }
  void Sleep(int ms) override { now_ += ms; }
  // Keys at the head of the script count as typed ahead, up to the first pause.
  void FlushInput() override;
  void Bell() override { ++bells_; }
  bool Monochrome() const override { return monochrome_; }
  void Restore() override { ++restores_; }

  void SetMonochrome(bool mono) { monochrome_ = mono; }
  int Bells() const { return bells_; }
  int Restores() const { return restores_; }
  int Shows() const { return shows_; }
  const Grid& Shown() const { return shown_; }
  // Every grid shown, in order, once recording is on.
  void RecordShows(bool on) { recording_ = on; }
  const std::vector<Grid>& ShownHistory() const { return history_; }
  // True when some grid shown had `text` (UTF-8) on `row`.
  bool EverShowed(int row, const std::string& text) const;

 private:
  std::deque<ScriptItem> script_;
  long long now_ = 0;
  int bells_ = 0, restores_ = 0, shows_ = 0;
  bool monochrome_ = false;
  bool recording_ = false;
  Grid shown_;
  std::vector<Grid> history_;
};

}  // namespace nodapex
