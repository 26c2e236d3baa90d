#include "interaction/LessonLoader.h"

namespace zemora {

LessonLoader::Step LessonLoader::step(ApplicationAccess& app, LessonState& lesson, float frameSeconds)
{
    if (app.isLessonLoadRequested()) {
        if (!mBar) {
            mBar = lesson.createLoadingBar();
            return Step::FrameDone;
        }
        mLoading = true;
        app.clearLessonLoadRequest();
        mStage = Stage::ReadDefinitions;
        return Step::FrameDone;
    }
    switch (mStage) {
    case Stage::ReadDefinitions:
        if (!lesson.loadTutorialPart1())
            mStage = Stage::BuildScene;
        return Step::FrameDone;
    case Stage::BuildScene:
        mBar->addStep("SetupInfo::loadTutorialPart2", 0.0013f);
        app.buildLessonScene();
        mStage = Stage::StartSession;
        return Step::FrameDone;
    case Stage::StartSession:
        if (!lesson.loadTutorialPart3())
            mStage = Stage::WaitForTissue;
        mBar->addStep("setupLoadComplete", 0.1f);
        return Step::FrameDone;
    case Stage::WaitForTissue:
        mBar->addStep("renderThread", 0.3f * frameSeconds);
        if (!lesson.isDeformationReady())
            return Step::FrameDone;
        mStage = Stage::Idle;
        return Step::SessionStart;
    case Stage::Idle:
        break;
    }
    return Step::NotLoading;
}

void LessonLoader::finish()
{
    mBar.reset();
    mLoading = false;
}

} // namespace zemora
