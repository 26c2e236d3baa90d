/*
 * Turns goal changes into sound, marker and question-panel changes, each through an optional
 * collaborator. A missing scene, sound device, pause callback or question display makes the
 * matching call do nothing. Without a volume function, sounds play at full volume. closeQuestion
 * undoes pauseScopeInputs by handing the scope inputs back after the panel closes.
 */
#include "app/SceneGoalEffects.h"

#include "app/scene/LessonScene.h"
#include "resources/SoundDevice.h"
#include "ui/question/QuestionDisplay.h"

#include <OgreEntity.h>

namespace zemora {

SceneGoalEffects::SceneGoalEffects(LessonScene* scene, SoundDevice* sound, std::function<float()> volume,
                                   std::function<void(bool)> pauseScopeInputs, QuestionDisplay* questions)
    : mScene(scene), mSound(sound), mVolume(std::move(volume)), mPauseScopeInputs(std::move(pauseScopeInputs)),
      mQuestions(questions)
{
}

void SceneGoalEffects::pauseScopeInputs()
{
    if (mPauseScopeInputs)
        mPauseScopeInputs(true);
}

void SceneGoalEffects::resumeScopeInputs()
{
    if (mPauseScopeInputs)
        mPauseScopeInputs(false);
}

void SceneGoalEffects::showQuestion(const GoalDefinition& goal)
{
    if (mQuestions)
        mQuestions->showQuestion(goal);
}

void SceneGoalEffects::closeQuestion()
{
    if (mQuestions)
        mQuestions->closeQuestion(0);
    // This runs even without a question display, so inputs paused for a question are never left
    // paused.
    resumeScopeInputs();
}

void SceneGoalEffects::openQuestionReview(const GoalDefinition& goal, float fraction,
                                          const std::vector<ChosenAnswer>& chosen)
{
    if (mQuestions)
        mQuestions->showQuestionReview(goal, fraction, chosen);
}

void SceneGoalEffects::playGoalSound(const std::string& sound)
{
    if (!mSound || sound.empty())
        return;
    // A missing file is logged once by the loader and then stays silent.
    mSound->loadSound(sound, "../../media/sounds/" + sound);
    mSound->play(sound, mVolume ? mVolume() : 1.0f, 1.0f);
}

void SceneGoalEffects::setAreaVisible(const std::string& area, bool visible, const Colour& colour)
{
    if (!mScene)
        return;
    // Markers are requested with the colour on every call, before the loop, so an area shown for
    // the first time has spheres to show; spheres without a marker are skipped.
    mScene->createAreaMarkers(area, colour);
    for (const LessonScene::WorldSphere& sphere : mScene->areaSpheres(area))
        if (sphere.marker)
            sphere.marker->setVisible(visible);
}

} // namespace zemora
