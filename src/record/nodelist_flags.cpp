#include "record/nodelist_flags.h"

#include <algorithm>

namespace nodapex {

std::vector<Text> SplitFlags(const Text& flags) {
  std::vector<Text> out;
  const std::string& s = flags.str();
  std::size_t from = 0;
  while (from <= s.size()) {
    std::size_t comma = s.find(',', from);
    if (comma == std::string::npos) comma = s.size();
    Text flag = Strip(Text(s.substr(from, comma - from)), 'B', ' ');
    if (!flag.empty()) out.push_back(flag);
    from = comma + 1;
  }
  return out;
}

bool SameFlag(const Text& a, const Text& b) { return Upper(a) == Upper(b); }

Text KeptFlags(const Text& entryFlags, const std::vector<Text>& asked) {
  std::vector<Text> flags = SplitFlags(entryFlags);
  auto isAsked = [&asked](const Text& flag) {
    return std::any_of(asked.begin(), asked.end(), [&](const Text& a) { return SameFlag(a, flag); });
  };
  auto user = std::find_if(flags.begin(), flags.end(),
                           [](const Text& f) { return f[0] == 'U' || f[0] == 'u'; });
  std::vector<Text> kept;
  for (auto f = flags.begin(); f != user; ++f)
    if (!isAsked(*f)) kept.push_back(*f);
  if (user != flags.end()) {
    std::vector<Text> userFlags;
    for (auto f = user + 1; f != flags.end(); ++f)
      if (!isAsked(*f)) userFlags.push_back(*f);
    // "U" alone only marks where the user flags begin; "UENC" is one itself.
    bool bare = SameFlag(*user, "U");
    if (!bare || !userFlags.empty() || user + 1 == flags.end()) kept.push_back(*user);
    kept.insert(kept.end(), userFlags.begin(), userFlags.end());
  }
  Text out;
  for (const Text& f : kept) out = out.empty() ? f : out + "," + f;
  return out;
}

}  // namespace nodapex
