#pragma once
// The lesson state of one scene, as far as the frame loop needs it: whether a session runs or plays back,
// whether sound is on, and the stage entry points of the lesson loading. Lesson content, the scope model and
// the simulation threads join it as they are built.
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"

#include <atomic>

namespace zemora {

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

    // Reads the lesson file with its scene and model definitions in one stage; a file that cannot be read leaves
    // the defaults (logged by the loader) and the load runs on.
    bool loadTutorialPart1() override;
    // The scope and recording stage has nothing to load yet.
    bool loadTutorialPart3() override;
    // Ready when every tissue cache of the lesson is built; a lesson without caches is ready at once.
    bool isDeformationReady() const override { return mPendingTissueCaches == 0; }
    std::unique_ptr<LoadingBar> createLoadingBar() override;

    SessionHooks& hooks() override { return mHooks; }
    // Read from "Zemora.config" in the working folder when the scene is built.
    const GlobalConfig& globalConfig() const { return mGlobalConfig; }

private:
    int mState = kMenu;
    std::atomic<bool> mPlayback{false};
    bool mSoundEnabled = true;
    int mPendingTissueCaches = 0;
    NullSessionHooks mHooks;
    GlobalConfig mGlobalConfig;
    std::string mLessonFolder;
    LessonDefinition mLesson;
};

} // namespace zemora
