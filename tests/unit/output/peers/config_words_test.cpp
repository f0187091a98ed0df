// The words of a line of a tosser's configuration file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/peers/config_words.h"

namespace nodapex {
namespace {

TEST(ConfigWords, BlanksTabsQuotesAndComments) {
  struct Case {
    const char* line;
    char comment;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", '\0', {}},
      {" \t ", '\0', {}},
      {"NETMAIL \"NETMAIL\"\t2:200/108.7  MSG \"/var/spool/ftn/net mail\"", ';',
       {"NETMAIL", "NETMAIL", "2:200/108.7", "MSG", "/var/spool/ftn/net mail"}},
      {"a \"unclosed quote", '\0', {"a", "unclosed quote"}},
      {"a \"\" b", '\0', {"a", "", "b"}},
      {"a b ; c", ';', {"a", "b"}},
      {"; all of it", ';', {}},
      {"a\";\" b;c", ';', {"a\";\"", "b;c"}},  // only at a word's start
      {"a \"; kept\" b", ';', {"a", "; kept", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ConfigWords(c.line, c.comment), c.words);
  }
}

}  // namespace
}  // namespace nodapex
