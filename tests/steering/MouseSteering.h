#pragma once
// The steering driver's hand on the running application: once a lesson runs, it builds the centre line from the
// scope's entry point to a target segment, and each frame reads the tip pose and posts the mouse's scope motion
// and wheel events into the frame listener, as a trainee's hand would. Window tests and the demonstration runs
// share it, so every drive goes through the same input path.
#include "CentreLine.h"
#include "SteeringDriver.h"

#include <functional>
#include <memory>

namespace zemora {

class VelmorApplication;
class SetupInfo;
class LessonSession;

class MouseSteering {
public:
    // Chooses the segment to steer to once the session runs; -1 when there is none.
    using Target = std::function<int(const SetupInfo&, LessonSession&)>;

    MouseSteering(VelmorApplication& app, Target target);
    ~MouseSteering();

    // Builds the centre line on the first call in a running session; false when the lesson offers no line to the
    // target (no entry point, an unknown segment), or before the session runs.
    bool start();
    // One frame along the line: false while the session does not run or the scope inputs are paused.
    bool step();
    // Requests these inputs as the mouse would give them (the difference to the last request).
    void post(const ScopeRequest& next);

    bool started() const { return mDriver != nullptr; }
    bool failed() const { return mFailed; }
    const SteeringDriver& driver() const { return *mDriver; }
    const ScopeRequest& request() const { return mRequest; }
    const ModelToWorld& toWorld() const { return mToWorld; }

private:
    VelmorApplication& mApp;
    Target mTarget;
    std::unique_ptr<SteeringDriver> mDriver;
    ScopeRequest mRequest;
    ModelToWorld mToWorld;
    bool mFailed = false;
    // The mouse's scope mapping once the global configuration's scaling is applied.
    float mInsertScale = 0.0f, mTwistScale = 0.0f, mBendScale = 0.0f;
};

// Targets by the scene: a segment by its name, or the segment nearest an area.
MouseSteering::Target segmentNamed(const char* name);
MouseSteering::Target segmentNearArea(const char* area);

} // namespace zemora
