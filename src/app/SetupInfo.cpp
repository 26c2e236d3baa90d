#include "app/SetupInfo.h"

#include "app/ScenarioLoadingBar.h"
#include "platform/MessageBox.h"

namespace zemora {

SetupInfo::SetupInfo()
{
    if (!loadGlobalConfig(mGlobalConfig))
        showMessageBox("", "Missing Zemora.config, GUI will be transparent");
}

SetupInfo::~SetupInfo()
{
    stopSimulation();
}

void SetupInfo::resetLesson()
{
    stopSimulation();
    mState = kMenu;
    mPlayback.store(false);
    mPendingTissueCaches = 0;
}

void SetupInfo::stopSimulation() {}

bool SetupInfo::loadTutorialPart1()
{
    stopSimulation();
    loadLessonDefinition(mLesson, LessonPaths{mLessonFolder}, ContentServices{});
    return false;
}

bool SetupInfo::loadTutorialPart3()
{
    return false;
}

std::unique_ptr<LoadingBar> SetupInfo::createLoadingBar()
{
    return std::make_unique<ScenarioLoadingBar>(ScenarioLoadingBar::findLoadingWindow());
}

} // namespace zemora
