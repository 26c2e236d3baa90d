#pragma once
// The review shown after a question is answered: every answer with what the trainee said and what was correct,
// and the question's score. Question, answer and note texts are escaped, so they show as written.
#include "assessment/GoalEvents.h"

#include <string>
#include <vector>

namespace zemora {

struct AnswerDefinition;
struct GoalDefinition;

// A chosen answer names an answer by its id, or by its text when the recorded id is negative.
bool isChosen(const AnswerDefinition& answer, const std::vector<ChosenAnswer>& chosen);

// Laid out for a dialog `dialogWidth` pixels wide, but never narrower than 800.
std::string questionReviewDocument(const GoalDefinition& goal, float fraction, const std::vector<ChosenAnswer>& chosen,
                                   int dialogWidth);

} // namespace zemora
