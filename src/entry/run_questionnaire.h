// The NC's own questions, from "Nodapex.ext".
#pragma once

#include <cstddef>

#include "platform/input_file.h"

namespace nodapex {

// Asks every line of "Nodapex.ext" as a question that must be answered and
// writes the questions and answers to "Temp.QA". Of a file larger than
// `limit` bytes, the whole lines within the limit are asked, and the answers
// end with a line saying that the rest was not. A "Nodapex.ext" that is no
// regular file (a directory, FIFO or device, or a link that leads to no
// regular file) is passed over: nothing is asked, nothing written, and the
// answers of an earlier run stay.
void RunQuestionnaire(std::size_t limit = kWholeFileLimit);

}  // namespace nodapex
