// The NC's own questions, from "Nodapex.ext".
#pragma once

#include <cstddef>

#include "platform/input_file.h"

namespace nodapex {

// Asks every line of "Nodapex.ext" as a question that must be answered and
// writes the questions and answers to "Temp.QA". Of a file larger than
// `limit` bytes, the whole lines within the limit are asked, and the answers
// end with a line saying that the rest was not.
void RunQuestionnaire(std::size_t limit = kWholeFileLimit);

}  // namespace nodapex
