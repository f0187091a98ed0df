// How the NC's questionnaire file is read: its lines, as the program's texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace nodapex {

// The questions held by a questionnaire file's bytes, one a line, taken one
// at a time. CR LF, LF and CR end a line; a Ctrl-Z ends the file, as DOS
// editors leave one there. A file that is valid UTF-8 and holds a non-ASCII
// character is converted to code page 437 (a byte-order mark dropped,
// characters without a code page 437 form become "?"); any other file is code
// page 437 already. Each line keeps its first 255 characters.
class Questions {
 public:
  explicit Questions(std::string bytes);
  // The next question; false after the last.
  bool Next(Text& question);

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  bool utf8_ = false;
};

// Every question of the bytes, read as Questions reads them.
std::vector<Text> QuestionnaireLines(std::string_view bytes);

}  // namespace nodapex
