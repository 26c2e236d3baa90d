#pragma once
// What goal changes do on screen and in the speakers: goal sounds, the goal areas' marker spheres, the pause of
// the scope inputs while a question waits, and the question panel and review. The hint, flight-path markers and
// attached models belong to the in-session display, which does not exist yet; those calls change nothing.
#include "assessment/GoalEffects.h"

#include <functional>
#include <string>

namespace zemora {

class LessonScene;
class QuestionDisplay;
class SoundDevice;

class SceneGoalEffects : public GoalEffects {
public:
    // Every argument may be null or empty; the scene must outlive the effects' use of it.
    SceneGoalEffects(LessonScene* scene, SoundDevice* sound, std::function<float()> volume,
                     std::function<void(bool paused)> pauseScopeInputs, QuestionDisplay* questions = nullptr);

    void hideHint() override {}
    void pauseScopeInputs() override;
    void resumeScopeInputs() override;
    void showQuestion(const GoalDefinition& goal) override;
    // Closes the panel and gives the scope inputs back.
    void closeQuestion() override;
    void openQuestionReview(const GoalDefinition& goal, float fraction,
                            const std::vector<ChosenAnswer>& chosen) override;
    // Loads the file below "../../media/sounds/" once and plays it at the current volume.
    void playGoalSound(const std::string& sound) override;
    void setMarkerSetVisible(int, int, bool) override {}
    void setAreaVisible(const std::string& area, bool visible, const Colour& colour) override;
    void setAttachedModelsVisible(const std::string&, bool) override {}

private:
    LessonScene* mScene;
    SoundDevice* mSound;
    std::function<float()> mVolume;
    std::function<void(bool)> mPauseScopeInputs;
    QuestionDisplay* mQuestions;
};

} // namespace zemora
