// The NC's own questions, from "Nodapex.ext".
#pragma once

namespace nodapex {

// Asks every line of "Nodapex.ext" as a question that must be answered and
// writes the questions and answers to "Temp.QA".
void RunQuestionnaire();

}  // namespace nodapex
