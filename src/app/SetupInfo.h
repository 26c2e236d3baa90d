#pragma once
// The lesson state of one scene, as far as the frame loop needs it: whether a session runs or plays back,
// whether sound is on, and the stage entry points of the lesson loading. Lesson content, the scope model and
// the simulation threads join it as they are built.
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/LessonState.h"
#include "app/session/LessonSession.h"
#include "interaction/SessionHooks.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Ogre {
class Camera;
}

namespace zemora {

class ScenarioLoadingBar;
class TissueWorld;
class VelmorFrameListener;

class SetupInfo : public LessonState {
public:
    SetupInfo();
    ~SetupInfo() override;
    SetupInfo(const SetupInfo&) = delete;
    SetupInfo& operator=(const SetupInfo&) = delete;

    int state() const override { return mState; }
    void setState(int state) override { mState = state; }
    // Read by threads that post events, hence atomic.
    bool isPlayback() const override { return mPlayback.load(); }
    void setPlayback(bool playback) { mPlayback.store(playback); }
    bool isSoundEnabled() const override { return mSoundEnabled; }
    void setSoundEnabled(bool enabled) { mSoundEnabled = enabled; }

    // Back to an empty lesson in the menu state.
    void resetLesson();
    // Stops the lesson's simulation threads; there are none until a scope model is loaded.
    void stopSimulation();

    // The folder whose "tutorial.dat" the next load reads.
    void setLessonFolder(const std::string& folder) { mLessonFolder = folder; }
    const LessonDefinition& lesson() const { return mLesson; }

    // Reads the lesson file with its scene and model definitions and the scope it names in one stage; a file
    // that cannot be read leaves the defaults (logged by the loader) and the load runs on.
    bool loadTutorialPart1() override;
    // Sets up the lesson's session (scope model, physiology, goals, recording) and lets the frame listener place
    // its cameras and prepare the session start; true while the frame listener has more to do on the next frame.
    bool loadTutorialPart3() override;
    // Ready when every tissue cache that exists is built: a mesh without caches, or whose caches could not be
    // made, never holds the load. A lesson without caches is ready at once.
    bool isDeformationReady() const override;
    std::unique_ptr<LoadingBar> createLoadingBar() override;
    // The bar of the load in progress, or null outside a load.
    ScenarioLoadingBar* loadingBar() const { return mLoadingBar; }

    // The soft tissue of the current lesson, filled when its scene is built; empty in the menus.
    TissueWorld& tissueWorld() { return *mTissueWorld; }
    const TissueWorld& tissueWorld() const { return *mTissueWorld; }
    // The scope definition the lesson chose, read with the lesson.
    const ScopeDefinition& scope() const { return mScope; }

    SessionHooks& hooks() override { return mSession ? static_cast<SessionHooks&>(*mSession) : mHooks; }
    // Read from "Zemora.config" in the working folder when the scene is built.
    const GlobalConfig& globalConfig() const { return mGlobalConfig; }

    // What the application adds to a session's set-up: the scene, the sound, the user and the event queue.
    void setSessionSource(std::function<SessionSetup()> source) { mSessionSource = std::move(source); }
    void setFrameListener(VelmorFrameListener* listener) { mFrameListener = listener; }
    // The camera at the scope's tip: its vertical field of view is the scope's once the scope is set up.
    void setScopeCamera(Ogre::Camera* camera) { mScopeCamera = camera; }
    // The translator of the trainee's language when a lesson is read; none: texts stay as written.
    void setTranslatorSource(std::function<const Translator*()> source) { mTranslatorSource = std::move(source); }
    // The recording the next lesson plays back instead of a live session; empty: a live session.
    void setPlaybackFile(const std::string& path) { mPlaybackFile = path; }
    // The running lesson's session; null before the scope stage and in the menus.
    LessonSession* session() const { return mSession.get(); }

    // LessonState
    ScopeInputSink* scopeInputSink() override { return mSession && mSession->hasScope() ? mSession.get() : nullptr; }
    const ScopeDefinition* scopeDefinition() const override { return &mScope; }
    const GlobalConfig* inputConfig() const override { return &mGlobalConfig; }
    const LessonDefinition* lessonDefinition() const override { return &mLesson; }
    LessonDefinition* editableLessonDefinition() override { return &mLesson; }
    const TissueWorld* lessonTissue() const override { return mTissueWorld.get(); }
    bool entryPointPose(Vec3d& position, Quatd& orientation) const override;

private:
    int mState = kMenu;
    std::atomic<bool> mPlayback{false};
    bool mSoundEnabled = true;
    std::unique_ptr<TissueWorld> mTissueWorld;
    ScenarioLoadingBar* mLoadingBar = nullptr;
    ScopeDefinition mScope;
    NullSessionHooks mHooks;
    GlobalConfig mGlobalConfig;
    std::string mLessonFolder;
    std::string mPlaybackFile;
    LessonDefinition mLesson;
    std::function<SessionSetup()> mSessionSource;
    VelmorFrameListener* mFrameListener = nullptr;
    std::function<const Translator*()> mTranslatorSource;
    Ogre::Camera* mScopeCamera = nullptr;
    bool mHasEntryPoint = false;
    Vec3d mEntryPosition;
    Quatd mEntryOrientation;
    // Declared last: it dies first, its threads joined while the tissue world and the lesson still exist.
    std::unique_ptr<LessonSession> mSession;
};

} // namespace zemora
