#pragma once
// What the frame listener needs from the lesson-state object of the current scene.
#include "sim/Quatd.h"
#include "sim/Vec3d.h"

#include <memory>
#include <string>

namespace zemora {

struct GlobalConfig;
struct LessonDefinition;
struct ScopeDefinition;
class TissueWorld;
class ScopeInputSink;
class SessionHooks;

// The progress display of one lesson load; loading code records named, weighted steps on it.
class LoadingBar {
public:
    virtual ~LoadingBar() = default;
    virtual void addStep(const std::string& name, float weight) = 0;
};

class LessonState {
public:
    enum State { kMenu = 0, kRunning = 1 };

    virtual ~LessonState() = default;

    virtual int state() const = 0;
    virtual void setState(int state) = 0;
    // Any thread: event posters check it.
    virtual bool isPlayback() const = 0;
    virtual bool isSoundEnabled() const = 0;

    // Loading stages: each returns true while it has more work for the next frame.
    virtual bool loadTutorialPart1() = 0;
    virtual bool loadTutorialPart3() = 0;
    virtual bool isDeformationReady() const = 0;
    virtual std::unique_ptr<LoadingBar> createLoadingBar() = 0;

    // The session's subsystems as the frame sees them.
    virtual SessionHooks& hooks() = 0;

    // The loaded lesson's scope model as the integrator feeds it; null while the lesson has no scope.
    virtual ScopeInputSink* scopeInputSink() { return nullptr; }
    // The scope's lengths, bend limits and button functions; null: the defaults.
    virtual const ScopeDefinition* scopeDefinition() const { return nullptr; }
    // The input scaling of "Zemora.config"; null: the defaults.
    virtual const GlobalConfig* inputConfig() const { return nullptr; }
    // The loaded lesson's definition (views, points of interest, spotlights); null before a lesson is read.
    virtual const LessonDefinition* lessonDefinition() const { return nullptr; }
    // The same for the developer tools, which edit it in place (squish zone values); null before a lesson is read.
    virtual LessonDefinition* editableLessonDefinition() { return nullptr; }
    // The lesson's soft tissue, which the scope camera keeps out of; null without one.
    virtual const TissueWorld* lessonTissue() const { return nullptr; }
    // Where the scope enters the patient in this lesson, in world space; false without an entry point.
    virtual bool entryPointPose(Vec3d& position, Quatd& orientation) const { return false; }
};

} // namespace zemora
