#include "screen/form.h"

#include <vector>

#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

constexpr int kMaxFields = 40;

struct Field {
  bool placed = false;  // Add_Field gave it a place and neighbours
  int up = 0, down = 0, left = 0, right = 0;
  int col = 0, row = 0;
  int options = 0;
  bool hasMessage = false;
  int messageCol = 0, messageRow = 0;
  Text message;
  Text* variable = nullptr;
  Text picture;
  Text word;  // taken besides what the picture takes
  int width() const { return picture.length(); }
};

struct Table {
  std::vector<Field> fields = std::vector<Field>(1);  // by id; 0 is no field
  int activeFg = 15, activeBg = 4;
  int otherFg = 0, otherBg = 7;
  int messageFg = 0, messageBg = 7;
  int options = 0;
  bool escapeFinishes = false;
  FieldEntryHook hook = nullptr;
};

struct Forms {
  std::vector<Table> tables = std::vector<Table>(1);
  int active = 0;
};

Forms& TheForms() {
  static Forms forms;
  return forms;
}

Table& Current() { return TheForms().tables[TheForms().active]; }

Field* FieldOf(int id) {
  Table& t = Current();
  if (id < 1 || id >= static_cast<int>(t.fields.size())) return nullptr;
  return &t.fields[id];
}

// Whether `ch` may stand at position `index` (from 0) of the picture.
bool PictureTakes(const Text& picture, int index, std::uint8_t ch) {
  if (picture[index] != '#') return true;
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == 'E' || ch == 'e';
}

// Whether `text` is a beginning of `word`, letter case aside.
bool BeginsWord(const Text& text, const Text& word) {
  return !text.empty() && text.length() <= word.length() &&
         Upper(text) == Upper(LeftChars(word, text.length()));
}

// One run of the form: the field under the cursor, its text being edited and
// what its message covers.
class FormRun {
 public:
  explicit FormRun(Table& table) : t_(table) {}

  bool Usable(int id) const {
    return id >= 1 && id < static_cast<int>(t_.fields.size()) && t_.fields[id].placed &&
           t_.fields[id].variable != nullptr;
  }

  // Shows every field from its variable in the colours of fields not edited.
  void ShowAll() const {
    for (int id = 1; id < static_cast<int>(t_.fields.size()); ++id)
      if (Usable(id)) ShowStored(id);
  }

  // Calls the entry hook for `target` until a call leaves the target as it
  // was, then makes the field it settled on current. False when the hook
  // asked the form to end.
  bool Enter(int target) {
    std::uint8_t redisplay = 0;
    if (t_.hook) {
      std::uint8_t to = static_cast<std::uint8_t>(target);
      while (true) {
        std::uint8_t before = to;
        t_.hook(to, redisplay);
        if (to == before) break;
      }
      // A hook that names no field of the form leaves the move as it was.
      if (Usable(to)) target = to;
    }
    if (redisplay == kRedisplayField) {
      if (Usable(current_)) ShowStored(current_);
      ShowStored(target);
    } else if (redisplay == kRedisplayAll || redisplay == kRedisplayEnd) {
      ShowAll();
    }
    if (redisplay == kRedisplayEnd) return false;
    current_ = target;
    const Field& f = t_.fields[current_];
    edit_ = LineEditor(*f.variable, f.width());
    ShowMessage();
    ShowCursor();
    ShowEdited();
    return true;
  }

  // Stores the text edited into the variable, shows it as a field not edited
  // and gives back what its message covered. An empty text stays: the tone,
  // and false.
  bool Store() {
    if (edit_.text().empty()) {
      PromptTone();
      return false;
    }
    const Field& f = t_.fields[current_];
    *f.variable = edit_.text();
    ShowStored(current_);
    HideMessage();
    return true;
  }

  // Moves to the neighbour `target` (0 or a field not in the form: the key
  // does nothing). False when the form is to end.
  bool Leave(int target) {
    if (!Usable(target) || !Store()) return true;
    return Enter(target);
  }

  // Runs the keys until the form ends.
  void Keys(bool insert) {
    while (true) {
      ShowEdited();
      KeyCode key = ReadKey();
      const Field& f = t_.fields[current_];
      if (IsCharKey(key)) {
        if (!Type(f, static_cast<std::uint8_t>(key), insert)) return;
        continue;
      }
      switch (key) {
        case Key::Enter:
        case Key::Tab:
          if (!Leave(f.right)) return;
          break;
        case Key::ShiftTab:
          if (!Leave(f.left)) return;
          break;
        case Key::Up:
          if (!Leave(f.up)) return;
          break;
        case Key::Down:
          if (!Leave(f.down)) return;
          break;
        case Key::Ins:
          insert = !insert;
          break;
        case Key::AltD:
          edit_.Clear();
          *f.variable = Text();
          break;
        case Key::AltE:
          AskEraseAll();
          break;
        case Key::F10:
          if (Store()) return;
          break;
        case Key::Esc:
          if (t_.escapeFinishes) {
            // Escape leaves the field as it was last stored.
            ShowStored(current_);
            HideMessage();
            return;
          }
          break;
        default:
          edit_.Edit(key);
          break;
      }
    }
  }

 private:
  // Puts a typed character into the field under its picture, or as a part of
  // its word; with automatic advance, an insert that fills the field moves on. False when the form is
  // to end.
  bool Type(const Field& f, std::uint8_t ch, bool insert) {
    LineEditor typed = edit_;
    if (typed.Type(static_cast<char>(ch), insert) && BeginsWord(typed.text(), f.word)) {
      typed.Replace(LeftChars(f.word, typed.text().length()));
      edit_ = typed;
    } else if (!edit_.HasRoom(insert) || !PictureTakes(f.picture, edit_.position(), ch)) {
      PromptTone();
      return true;
    } else {
      if (f.picture[edit_.position()] == '!') ch = UpperChar(ch);
      edit_.Type(static_cast<char>(ch), insert);
    }
    if (insert && (f.options & kAutoAdvance) && edit_.Full()) return Leave(f.right);
    return true;
  }

  void AskEraseAll() {
    Grid& g = TheScreen();
    std::vector<Cell> row(kScreenCols);
    for (int c = 1; c <= kScreenCols; ++c) row[c - 1] = g.At(c, 24);
    ClearArea(1, 24, kScreenCols, 24, t_.messageFg, t_.messageBg);
    Text question = "Erase all entries!  Are you sure? (Y/N)";
    int col = 40 - question.length() / 2;
    WriteAt(col, 24, t_.messageFg, t_.messageBg, question);
    GotoXY(col + question.length(), 24);
    KeyCode answer = ReadKey();
    for (int c = 1; c <= kScreenCols; ++c) g.At(c, 24) = row[c - 1];
    if (answer != 'y' && answer != 'Y') return;
    for (int id = 1; id < static_cast<int>(t_.fields.size()); ++id)
      if (Usable(id)) *t_.fields[id].variable = Text();
    edit_.Clear();
    ShowAll();
  }

  void ShowStored(int id) const {
    const Field& f = t_.fields[id];
    WriteAt(f.col, f.row, t_.otherFg, t_.otherBg, PadRight(*f.variable, f.width(), Prompts().padChar));
  }

  void ShowEdited() const {
    const Field& f = t_.fields[current_];
    edit_.Show(f.col, f.row, t_.activeFg, t_.activeBg, Prompts().padChar);
  }

  void ShowMessage() {
    const Field& f = t_.fields[current_];
    under_.clear();
    if (!f.hasMessage) return;
    Grid& g = TheScreen();
    for (int i = 0; i < f.message.length(); ++i) {
      int c = f.messageCol + i;
      if (Grid::Inside(c, f.messageRow)) under_.push_back(g.At(c, f.messageRow));
    }
    underCol_ = f.messageCol;
    underRow_ = f.messageRow;
    WriteAt(f.messageCol, f.messageRow, t_.messageFg, t_.messageBg, f.message);
  }

  void HideMessage() {
    Grid& g = TheScreen();
    int c = underCol_ < 1 ? 1 : underCol_;
    for (const Cell& cell : under_) g.Put(c++, underRow_, cell.ch, cell.attr);
    under_.clear();
  }

  Table& t_;
  int current_ = 0;
  LineEditor edit_;
  std::vector<Cell> under_;
  int underCol_ = 0, underRow_ = 0;
};

}  // namespace

void Create_Tables(int count) {
  Forms& forms = TheForms();
  forms.tables.assign(count < 1 ? 1 : count, Table());
  forms.active = 0;
}

void Activate_Table(int table) {
  Forms& forms = TheForms();
  if (table >= 1 && table <= static_cast<int>(forms.tables.size())) forms.active = table - 1;
}

void Create_Fields(int count) {
  if (count < 0) count = 0;
  if (count > kMaxFields) count = kMaxFields;
  Current().fields.assign(count + 1, Field());
}

void Add_Field(int id, int up, int down, int left, int right, int column, int row) {
  Field* f = FieldOf(id);
  if (!f) return;
  f->placed = true;
  f->up = up;
  f->down = down;
  f->left = left;
  f->right = right;
  f->col = column;
  f->row = row;
  f->options = Current().options;
}

void Add_Message(int id, int column, int row, const Text& message) {
  Field* f = FieldOf(id);
  if (!f) return;
  f->hasMessage = true;
  f->messageCol = column == 0 ? (80 - message.length()) / 2 : column;
  f->messageRow = row;
  f->message = message;
}

void Add_Text_Field(int id, Text* variable, const Text& picture) {
  Field* f = FieldOf(id);
  if (!f) return;
  f->variable = variable;
  f->picture = picture;
}

void Add_Field_Word(int id, const Text& word) {
  Field* f = FieldOf(id);
  if (f) f->word = word;
}

void Set_Form_Colours(int activeFg, int activeBg, int otherFg, int otherBg, int messageFg,
                      int messageBg) {
  Table& t = Current();
  t.activeFg = activeFg;
  t.activeBg = activeBg;
  t.otherFg = otherFg;
  t.otherBg = otherBg;
  t.messageFg = messageFg;
  t.messageBg = messageBg;
}

void Set_Field_Options(int options) { Current().options = options; }

void Set_Escape_Finishes(bool finishes) { Current().escapeFinishes = finishes; }

void Set_Field_Entry_Hook(FieldEntryHook hook) { Current().hook = hook; }

void Run_Form(int start) {
  Table& t = Current();
  FormRun run(t);
  if (start < 1 || start >= static_cast<int>(t.fields.size())) start = 1;
  if (!run.Usable(start)) return;
  run.ShowAll();
  if (!run.Enter(start)) return;
  run.Keys(true);
}

void ResetForms() { TheForms() = Forms{}; }

}  // namespace nodapex
