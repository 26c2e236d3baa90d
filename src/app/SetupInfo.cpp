#include "app/SetupInfo.h"

#include "platform/Log.h"

namespace zemora {
namespace {

// Records the weighted steps of a load in the log until the loading bar's display exists.
class LoggedLoadingBar : public LoadingBar {
public:
    void addStep(const std::string& name, float weight) override
    {
        mTotal += weight;
        logFormat("Info: loading step %s (%.4f, total %.4f)", name.c_str(), weight, mTotal);
    }

private:
    float mTotal = 0;
};

} // namespace

SetupInfo::SetupInfo() = default;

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
    return false;
}

bool SetupInfo::loadTutorialPart3()
{
    return false;
}

std::unique_ptr<LoadingBar> SetupInfo::createLoadingBar()
{
    return std::make_unique<LoggedLoadingBar>();
}

} // namespace zemora
