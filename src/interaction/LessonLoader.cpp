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
        mStage = 4;
        return Step::FrameDone;
    }
    switch (mStage) {
    case 4:
        if (!lesson.loadTutorialPart1())
            mStage = 3;
        return Step::FrameDone;
    case 3:
        mBar->addStep("SetupInfo::loadTutorialPart2", 0.0013f);
        app.buildLessonScene();
        mStage = 2;
        return Step::FrameDone;
    case 2:
        if (!lesson.loadTutorialPart3())
            mStage = 1;
        mBar->addStep("setupLoadComplete", 0.1f);
        return Step::FrameDone;
    case 1:
        mBar->addStep("renderThread", 0.3f * frameSeconds);
        if (!lesson.isDeformationReady())
            return Step::FrameDone;
        mStage = 0;
        return Step::SessionStart;
    default:
        if (mStage > -100)
            --mStage;
        return Step::NotLoading;
    }
}

void LessonLoader::finish()
{
    mBar.reset();
    mLoading = false;
}

} // namespace zemora
