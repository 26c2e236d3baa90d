#pragma once
// The staged loading of a lesson, one stage per frame so that the loading bar keeps being drawn: the request is
// seen and the loading bar shown (that frame), then the stages read definitions, build the scene, start the
// session (scope, session and recording set-up) and wait for the tissue caches; then the session starts.
#include "interaction/ApplicationAccess.h"
#include "interaction/LessonState.h"

#include <memory>

namespace zemora {

class LessonLoader {
public:
    enum class Step {
        NotLoading,   // nothing to load: the frame goes on
        FrameDone,    // a loading step ran: the frame ends here
        SessionStart, // the last stage finished: start the session, then end the frame
    };

    // The stage the next loading frame runs.
    enum class Stage {
        Idle,             // no load in progress
        ReadDefinitions,  // the lesson file with its scene and model definitions and its scope
        BuildScene,       // nodes, meshes, materials, collision meshes and tissue caches
        StartSession,     // scope model, simulation threads, cameras, session and recording
        WaitForTissue,    // until every tissue cache is built
    };

    Step step(ApplicationAccess& app, LessonState& lesson, float frameSeconds);

    Stage stage() const { return mStage; }
    bool isLoading() const { return mLoading; }
    LoadingBar* loadingBar() const { return mBar.get(); }
    // Called by the session start: the bar goes away and the per-frame simulation work begins.
    void finish();

private:
    std::unique_ptr<LoadingBar> mBar;
    bool mLoading = false;
    Stage mStage = Stage::Idle;
};

} // namespace zemora
