// One goal of a lesson's goal tree, as read from the lesson file, plus the run-time state the goal tracker keeps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/EventCodes.h"
#include "content/MathTypes.h"

namespace zemora {

// Stored values of the `show` attribute.
enum class GoalShowMode {
    WhenUserAsks = 0,
    Never = 1,
    Always = 2,
    WhenActive = 3,
    WhenComplete = 4,
    WhenNotComplete = 5,
};

// One answer of a multiple-choice question; answers keep document order.
struct AnswerDefinition {
    int id = 0;
    std::string text;  // translated
    bool correct = false;
    std::string note;  // translated; shown in the question review
    bool keepAnswerFirst = false;
    bool keepAnswerLast = false;
};


struct GoalDefinition {
    int id = 0;
    std::string name;         // translated
    std::string description;  // translated
    std::string caption;
    std::string area;
    std::string randomAreaSet;
    int requiredAction = event::kNoAction;  // an event code of the interaction layer's action table
    std::string requiredActionName;  // the text of `require_action`, kept for diagnostics
    int score = 0;
    bool optional = false;
    Colour colour{1.0f, 1.0f, 1.0f, 0.0f};
    bool announce = true;
    GoalShowMode showMode = GoalShowMode::Never;
    std::string sound;  // file name below "../../media/sounds/"; empty when none
    bool pauseScopeInputs = false;

    std::string questionTitle = "Your Assessment Please:";  // translated
    std::string questionText;                               // translated
    bool multipleAnswers = false;
    bool keepAnswersInOrder = false;
    std::vector<AnswerDefinition> answers;

    GoalDefinition* parent = nullptr;  // owned by the parent's children list; null for the root
    std::vector<std::unique_ptr<GoalDefinition>> children;

    // Run-time state, owned by the goal tracker during a session.
    bool active = false;
    bool achieved = false;
    bool startPoint = false;

    // A goal is a question when its question text is non-empty.
    bool isQuestion() const { return !questionText.empty(); }
};

}  // namespace zemora
