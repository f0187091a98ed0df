#include "output/peers/fidoconfig.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "output/peers/config_words.h"
#include "text/lines.h"

namespace nodapex {

namespace {

// Each include takes a frame of the reader's own, and what a file set is
// kept until it is known to be well formed: the depth bounds both, whatever
// the budget leaves.
constexpr int kMaxIncludeDepth = 8;
// A value made of other values grows no longer than any path can be: "set
// a=[a][a]" over and over would double it each time.
constexpr std::size_t kMostValueBytes = 4096;

// What is known of a condition, or of whether a line is read at all.
enum class Known { No, Yes, Unsure };

Known Not(Known k) {
  return k == Known::Yes ? Known::No : k == Known::No ? Known::Yes : Known::Unsure;
}

// One if ... endif block: whether the branch now read is taken, and whether
// some branch before it was.
struct Block {
  Known reading;
  Known taken;
  bool sawElse = false;
};

// Moves the block on to its next branch, whose condition is `c`.
void NextBranch(Block& b, Known c) {
  if (b.taken == Known::Yes) {
    b.reading = Known::No;
  } else if (b.taken == Known::No) {
    b.reading = b.taken = c;
  } else {
    // Taken only if no branch before was, which nobody knows.
    b.reading = c == Known::No ? Known::No : Known::Unsure;
    b.taken = c == Known::Yes ? Known::Yes : Known::Unsure;
  }
}

// Whether the lines inside all the open blocks are read.
Known Reading(const std::vector<Block>& blocks) {
  Known r = Known::Yes;
  for (const Block& b : blocks) {
    if (b.reading == Known::No) return Known::No;
    if (b.reading == Known::Unsure) r = Known::Unsure;
  }
  return r;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsConfigBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsConfigBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// The line up to its comment: `ch` at its start or after a blank.
std::string_view StripComment(std::string_view s, char ch) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == ch && (i == 0 || IsConfigBlank(s[i - 1]))) return s.substr(0, i);
  return s;
}

// Splits a statement into its keyword and the rest, both trimmed.
void SplitKeyword(std::string_view s, std::string_view& keyword, std::string_view& rest) {
  s = Trim(s);
  std::size_t end = 0;
  while (end < s.size() && !IsConfigBlank(s[end])) ++end;
  keyword = s.substr(0, end);
  rest = Trim(s.substr(end));
}

class FidoconfigReader {
 public:
  FidoconfigReader(ConfigReading& reading, const EnvironmentLookup& environment)
      : reading_(reading), environment_(environment) {}

  std::optional<std::string> Read(const std::string& bytes, const NativePath& path) {
    ReadFile(bytes, path, 0);
    if (reading_.Spent()) return std::nullopt;
    return found_;
  }

 private:
  // Reads one file, `depth` includes deep. False when it is malformed, or
  // the reading is spent, and then what it set is undone.
  bool ReadFile(const std::string& bytes, const NativePath& path, int depth) {
    if (bytes.find('\0') != std::string::npos) return false;
    const std::size_t setBefore = undo_.size();
    char commentBefore = comment_;
    std::vector<Block> blocks;
    bool wellFormed = true;
    std::string_view rest = bytes, line;
    while (wellFormed && TakeLine(rest, line)) {
      wellFormed = Statement(line, blocks, path, depth);
      if (found_) return true;
    }
    if (wellFormed && blocks.empty()) return true;
    Undo(setBefore);
    comment_ = commentBefore;
    return false;
  }

  // Gives each name set since the undo list was `size` long the value it had
  // before.
  void Undo(std::size_t size) {
    while (undo_.size() > size) {
      Earlier& e = undo_.back();
      if (e.value)
        set_[e.name] = std::move(*e.value);
      else
        set_.erase(e.name);
      undo_.pop_back();
    }
  }

  // Acts on one line; false when it breaks the blocks' structure.
  bool Statement(std::string_view line, std::vector<Block>& blocks, const NativePath& path,
                 int depth) {
    std::string_view keyword, rest;
    // commentChar is read before comments are: its character may be the
    // comment character itself.
    SplitKeyword(line, keyword, rest);
    if (SameWord(keyword, "commentChar")) {
      if (!reading_.Statement()) return false;
      if (Reading(blocks) == Known::Yes && !rest.empty()) comment_ = rest.front();
      return true;
    }
    SplitKeyword(StripComment(Trim(line), comment_), keyword, rest);
    if (keyword.empty()) return true;
    if (!reading_.Statement()) return false;

    if (SameWord(keyword, "if") || SameWord(keyword, "ifdef") || SameWord(keyword, "ifndef")) {
      Known c = Condition(keyword, rest);
      blocks.push_back(Block{c, c});
      return true;
    }
    if (SameWord(keyword, "elseif") || SameWord(keyword, "elif")) {
      if (blocks.empty() || blocks.back().sawElse) return false;
      NextBranch(blocks.back(), Condition("if", rest));
      return true;
    }
    if (SameWord(keyword, "else")) {
      if (blocks.empty() || blocks.back().sawElse) return false;
      NextBranch(blocks.back(), Known::Yes);
      blocks.back().sawElse = true;
      return true;
    }
    if (SameWord(keyword, "endif")) {
      if (blocks.empty()) return false;
      blocks.pop_back();
      return true;
    }

    Known reading = Reading(blocks);
    if (reading == Known::No) return true;
    if (SameWord(keyword, "set")) return Set(rest, reading);
    if (reading == Known::Unsure) return true;
    if (SameWord(keyword, "include"))
      Include(rest, path, depth);
    else if (SameWord(keyword, "NetmailArea") || SameWord(keyword, "NetArea"))
      Area(rest);
    return true;
  }

  // The value of variable `name`: set earlier, else from the environment;
  // nothing when it has none or it is not known.
  std::optional<std::string> Value(const std::string& name) const {
    auto it = set_.find(name);
    if (it != set_.end()) return it->second;
    return environment_(name);
  }

  Known Defined(const std::string& name) const {
    auto it = set_.find(name);
    if (it != set_.end()) return it->second ? Known::Yes : Known::Unsure;
    return environment_(name) ? Known::Yes : Known::No;
  }

  // `s` with each "[NAME]" replaced by its value; nothing when a value is not
  // known or `s` would run a command.
  std::optional<std::string> Expand(std::string_view s) const {
    if (s.find('`') != std::string_view::npos) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      std::size_t close = s[i] == '[' ? s.find(']', i + 1) : std::string_view::npos;
      if (close == std::string_view::npos || close == i + 1) {
        out += s[i];
        continue;
      }
      std::optional<std::string> value = Value(std::string(s.substr(i + 1, close - i - 1)));
      if (!value || out.size() + value->size() > kMostValueBytes) return std::nullopt;
      out += *value;
      i = close;
    }
    return out;
  }

  // The condition of an if, ifdef or ifndef statement.
  Known Condition(std::string_view keyword, std::string_view rest) const {
    if (!SameWord(keyword, "if")) {
      std::vector<std::string> words = ConfigWords(rest);
      if (words.empty()) return Known::Unsure;
      Known defined = Defined(words.front());
      return SameWord(keyword, "ifdef") ? defined : Not(defined);
    }
    std::size_t equal = rest.find("=="), unequal = rest.find("!=");
    std::size_t at = equal < unequal ? equal : unequal;
    if (at == std::string_view::npos) return Known::Unsure;
    std::optional<std::string> left = Expand(Unquote(Trim(rest.substr(0, at))));
    std::optional<std::string> right = Expand(Unquote(Trim(rest.substr(at + 2))));
    if (!left || !right) return Known::Unsure;
    Known same;
    if (*left == *right)
      same = Known::Yes;
    else if (SameWord(*left, *right))
      same = Known::Unsure;  // whether the case counts is husky's to say
    else
      same = Known::No;
    return at == equal ? same : Not(same);
  }

  // "set NAME=value". A value set where the branch cannot be decided, or made
  // of unknown values, is not known from here on. Every value kept counts
  // against the reading's budget; false once it is spent.
  bool Set(std::string_view rest, Known reading) {
    std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return true;
    std::string name(Trim(rest.substr(0, eq)));
    if (name.empty()) return true;
    std::optional<std::string> value;
    if (reading != Known::Unsure) value = Expand(Unquote(Trim(rest.substr(eq + 1))));
    if (!reading_.Hold(name.size() + (value ? value->size() : 0))) return false;
    auto it = set_.find(name);
    undo_.push_back(Earlier{name, it == set_.end() ? std::nullopt
                                                   : std::optional(std::move(it->second))});
    set_[name] = std::move(value);
    return true;
  }

  void Include(std::string_view rest, const NativePath& path, int depth) {
    std::optional<std::string> expanded = Expand(rest);
    if (!expanded || depth >= kMaxIncludeDepth) return;
    std::vector<std::string> words = ConfigWords(*expanded);
    if (words.empty() || words.front().empty()) return;
    // One named relative to the including file lies in that file's directory.
    std::string named = words.front();
    const std::string& including = path.str();
    if (named.front() != '/') named = including.substr(0, BaseNameStart(including)) + named;
    const NativePath file(named);
    std::optional<std::string> bytes = reading_.Read(file);
    if (bytes) ReadFile(*bytes, file, depth + 1);
  }

  void Area(std::string_view rest) {
    std::optional<std::string> expanded = Expand(rest);
    if (!expanded) return;
    std::vector<std::string> words = ConfigWords(*expanded);
    if (words.size() < 2) return;
    const std::string& dir = words[1];
    if (dir.empty() || dir.front() == '-' || SameWord(dir, "passthrough")) return;
    std::string base = "msg";  // husky's base when none is given
    for (std::size_t i = 2; i + 1 < words.size(); ++i)
      if (SameWord(words[i], "-b")) base = words[i + 1];
    if (SameWord(base, "msg")) found_ = dir;
  }

  ConfigReading& reading_;
  const EnvironmentLookup& environment_;
  // The names set so far, each with its value, or nothing when the value is
  // not known.
  std::map<std::string, std::optional<std::string>> set_;
  // What each set statement replaced, latest last, so that a malformed file
  // can give back what it changed: the name, and its earlier value (nothing
  // when it was not set).
  struct Earlier {
    std::string name;
    std::optional<std::optional<std::string>> value;
  };
  std::vector<Earlier> undo_;
  char comment_ = '#';
  std::optional<std::string> found_;
};

}  // namespace

std::optional<std::string> FidoconfigNetmailPath(ConfigReading& reading, const std::string& bytes,
                                                 const NativePath& path,
                                                 const EnvironmentLookup& environment) {
  FidoconfigReader reader(reading, environment);
  return reader.Read(bytes, path);
}

}  // namespace nodapex
