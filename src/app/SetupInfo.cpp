#include "app/SetupInfo.h"

#include "app/ScenarioLoadingBar.h"
#include "interaction/ActionTable.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "sim/tissue/TissueWorld.h"

#include <OgreCamera.h>

namespace zemora {

namespace {

// The loading bar the loader owns, forgetting itself in the lesson state when the loader drops it.
class TrackedLoadingBar : public LoadingBar {
public:
    TrackedLoadingBar(ScenarioLoadingBar*& slot)
        : mSlot(slot)
        , mBar(ScenarioLoadingBar::findLoadingWindow())
    {
        mSlot = &mBar;
    }
    ~TrackedLoadingBar() override { mSlot = nullptr; }
    void addStep(const std::string& name, float weight) override { mBar.addStep(name, weight); }

private:
    ScenarioLoadingBar*& mSlot;
    ScenarioLoadingBar mBar;
};

} // namespace

SetupInfo::SetupInfo()
    : mTissueWorld(std::make_unique<TissueWorld>())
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
    // The caches read the lesson's soft-tissue settings, so they go before the lesson changes.
    mTissueWorld = std::make_unique<TissueWorld>();
}

void SetupInfo::stopSimulation()
{
    mSession.reset();
}

bool SetupInfo::loadTutorialPart1()
{
    stopSimulation();
    mTissueWorld = std::make_unique<TissueWorld>();
    // Goals name their actions; the table turns the names into the codes the events carry.
    static const ActionNameTable actions;
    ContentServices services;
    services.actions = &actions;
    services.translator = mTranslatorSource ? mTranslatorSource() : nullptr;
    loadLessonDefinition(mLesson, LessonPaths{mLessonFolder}, services);
    // Read with the lesson: the scene's tissue caches need the scope's radius.
    resetScopeDefinition(mScope, services);
    if (mLesson.hasScope() && !loadScopeDefinition(mScope, kScopeFolder, mLesson.scopeName, mLesson.scopeView))
        logFormat("Error: the scope \"%s\" of the lesson cannot be read; the default scope is used",
                  mLesson.scopeName.c_str());
    return false;
}

bool SetupInfo::loadTutorialPart3()
{
    if (!mSession) {
        SessionSetup setup = mSessionSource ? mSessionSource() : SessionSetup{};
        setup.lesson = &mLesson;
        setup.scope = mScope;
        setup.tissue = mTissueWorld.get();
        mHasEntryPoint = mSessionSource != nullptr;
        mEntryPosition = setup.entryPosition;
        mEntryOrientation = setup.entryOrientation;
        mSession = std::make_unique<LessonSession>(std::move(setup));
        // A recording to show makes this lesson its playback.
        setPlayback(!mPlaybackFile.empty());
        if (isPlayback())
            mSession->setPlaybackFile(mPlaybackFile);
        if (mScopeCamera)
            mScopeCamera->setFOVy(Ogre::Degree(mScope.fieldOfView));
    }
    if (!mFrameListener)
        return false;
    if (mFrameListener->lessonLoadedCallback())
        return true;
    mFrameListener->prepareSessionStart(false);
    return false;
}

bool SetupInfo::entryPointPose(Vec3d& position, Quatd& orientation) const
{
    if (!mHasEntryPoint)
        return false;
    position = mEntryPosition;
    orientation = mEntryOrientation;
    return true;
}

bool SetupInfo::isDeformationReady() const
{
    for (const auto& cache : mTissueWorld->caches())
        if (!cache->isReady())
            return false;
    return true;
}

std::unique_ptr<LoadingBar> SetupInfo::createLoadingBar()
{
    return std::make_unique<TrackedLoadingBar>(mLoadingBar);
}

} // namespace zemora
