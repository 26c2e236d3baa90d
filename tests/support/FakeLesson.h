#pragma once
// LessonState for frame-listener tests: a lesson whose loading stages finish at once (or after the frames the test
// asks for), with the definitions and the scope input sink the test fills in.
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "interaction/control/ScopeInput.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zemora::test {

// The last scope input the integrator handed over.
struct LastInput : ScopeInputSink {
    ScopeInput last;
    int frames = 0;
    void applyScopeInput(const ScopeInput& input) override
    {
        last = input;
        ++frames;
    }
};

class FakeLesson : public LessonState {
public:
    int mState = kMenu;
    bool playback = false;
    bool ready = true;
    // Loading: frames on which the definition stage reports more work; the stages' calls; the bar's steps.
    int part1MoreWork = 0;
    int part1Calls = 0;
    std::vector<std::string> steps;
    // Called by the session stage (the listener's lesson callbacks go here).
    std::function<void()> sessionPrepared;
    NullSessionHooks nullHooks;
    SessionHooks* sessionHooks = &nullHooks;
    LastInput sink;
    ScopeDefinition scope;
    GlobalConfig config;
    LessonDefinition definition;

    int state() const override { return mState; }
    void setState(int s) override { mState = s; }
    bool isPlayback() const override { return playback; }
    bool isSoundEnabled() const override { return false; }
    bool loadTutorialPart1() override { return ++part1Calls <= part1MoreWork; }
    bool loadTutorialPart3() override
    {
        if (sessionPrepared)
            sessionPrepared();
        return false;
    }
    bool isDeformationReady() const override { return ready; }
    std::unique_ptr<LoadingBar> createLoadingBar() override { return std::make_unique<Bar>(steps); }
    SessionHooks& hooks() override { return *sessionHooks; }
    ScopeInputSink* scopeInputSink() override { return mState == kRunning ? &sink : nullptr; }
    const ScopeDefinition* scopeDefinition() const override { return &scope; }
    const GlobalConfig* inputConfig() const override { return &config; }
    const LessonDefinition* lessonDefinition() const override { return &definition; }

private:
    struct Bar : LoadingBar {
        explicit Bar(std::vector<std::string>& s) : steps(s) {}
        void addStep(const std::string& name, float) override { steps.push_back(name); }
        std::vector<std::string>& steps;
    };
};

} // namespace zemora::test
