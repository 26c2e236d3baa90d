#pragma once
// The staged loading of a lesson, one stage per frame so that the loading bar keeps being drawn:
// request seen -> loading bar shown (that frame) -> 4 read definitions -> 3 build the scene -> 2 scope and
// session set-up -> 1 wait for the tissue caches -> 0 session start. Afterwards the stage counts the frames
// since the start down to -100.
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

    Step step(ApplicationAccess& app, LessonState& lesson, float frameSeconds);

    int stage() const { return mStage; }
    bool isLoading() const { return mLoading; }
    LoadingBar* loadingBar() const { return mBar.get(); }
    // Called by the session start: the bar goes away and the per-frame simulation work begins.
    void finish();

private:
    std::unique_ptr<LoadingBar> mBar;
    bool mLoading = false;
    int mStage = 0;
};

} // namespace zemora
