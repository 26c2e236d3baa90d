// What goal changes do outside the goal logic: scope-input pauses, the question panel and review, goal sounds,
// the HUD hint, area spheres, attached models and flight-path markers. Implemented by the interaction, HUD and
// sound layers; the null implementation serves headless sessions.
#pragma once

#include <string>
#include <vector>

#include "content/MathTypes.h"

namespace zemora {

struct ChosenAnswer;
struct GoalDefinition;

class GoalEffects {
public:
    virtual ~GoalEffects() = default;
    virtual void hideHint() = 0;
    virtual void pauseScopeInputs() = 0;
    virtual void resumeScopeInputs() = 0;
    virtual void showQuestion(const GoalDefinition& goal) = 0;
    // Closes the question panel without answering.
    virtual void closeQuestion() = 0;
    virtual void openQuestionReview(const GoalDefinition& goal, float fraction,
                                    const std::vector<ChosenAnswer>& answers) = 0;
    virtual void playGoalSound(const std::string& sound) = 0;
    // The marker set "FlightPathMarkerSet_%i:%i" (parent id, or -2 without parent; goal id) with its children.
    virtual void setMarkerSetVisible(int parentId, int goalId, bool visible) = 0;
    virtual void setAreaVisible(const std::string& area, bool visible, const Colour& colour) = 0;
    virtual void setAttachedModelsVisible(const std::string& area, bool visible) = 0;
};

class NullGoalEffects : public GoalEffects {
public:
    void hideHint() override {}
    void pauseScopeInputs() override {}
    void resumeScopeInputs() override {}
    void showQuestion(const GoalDefinition&) override {}
    void closeQuestion() override {}
    void openQuestionReview(const GoalDefinition&, float, const std::vector<ChosenAnswer>&) override {}
    void playGoalSound(const std::string&) override {}
    void setMarkerSetVisible(int, int, bool) override {}
    void setAreaVisible(const std::string&, bool, const Colour&) override {}
    void setAttachedModelsVisible(const std::string&, bool) override {}
};

}  // namespace zemora
