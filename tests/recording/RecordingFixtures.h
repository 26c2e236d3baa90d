#pragma once
// A scripted session: a scope that moves along a straight line, metrics fed frame by frame, goal and GUI events,
// captured into a SessionRecording the way the serializer and the event queue fill it.
#include <cmath>
#include <string>

#include "assessment/MetricsManager.h"
#include "assessment/SessionRecording.h"

namespace zemora::test {

// Insertion grows 10 units per second; the tube has one point per unit of insertion (at least two).
class ScriptedScope : public ScopeStateSource {
public:
    double seconds = 0.0;
    bool present = true;

    bool getRecordingState(ScopeRecordingState& s) override
    {
        if (!present)
            return false;
        const float insertion = static_cast<float>(10.0 * seconds);
        s.insertion = insertion;
        s.length = insertion + 5.0f;
        s.bend = static_cast<float>(std::sin(seconds) * 30.0);
        s.rotation = static_cast<float>(seconds * 12.0);
        s.tipPosition = {seconds, 2.0 * seconds, -seconds};
        const double half = seconds * 0.1;
        s.tipOrientation = {std::cos(half), 0.0, std::sin(half), 0.0};
        s.entryOrientation = {1.0, 0.0, 0.0, 0.0};
        s.points.clear();
        const int count = 2 + static_cast<int>(insertion);
        for (int i = 0; i < count; ++i)
            s.points.push_back({static_cast<float>(i), 0.5f * i, static_cast<float>(seconds)});
        return true;
    }
};

inline SessionInfo scriptedInfo()
{
    SessionInfo info;
    info.startTime = 1765548659;  // 2025-12-12, local time formatted below
    info.startTimeText = formatStartTime(info.startTime);
    info.userName = "Ann Example";
    info.lessonKind = 1;
    info.courseFolder = "Basics";
    info.lessonFolder = "Trachea~1";
    info.lessonId = "L01";
    info.goalsDisabled = 0;
    info.version = currentRecordingVersion();
    return info;
}

inline RecordedEvent recordedEvent(uint32_t time, uint16_t code, uint8_t source, RecordedPayload payload = {})
{
    return RecordedEvent{time, code, source, std::move(payload)};
}

// Runs `seconds` of session at 60 frames per second: frames captured, metrics updated, a few events, the
// finishing goal achieved at the end and the metrics finished.
inline void runScriptedSession(SessionRecording& recording, MetricsManager& metrics, double seconds)
{
    ScriptedScope scope;
    metrics.createSessionMetrics();
    recording.setAreaChoice(1, AreaChoice{"Trachea", Colour{1.0f, 0.0f, 0.0f, 0.25f}});
    const int frames = static_cast<int>(seconds * 60.0);
    for (int f = 0; f <= frames; ++f) {
        scope.seconds = f / 60.0;
        const int64_t micros = static_cast<int64_t>(std::llround(scope.seconds * 1e6));
        recording.captureFrame(scope, micros, true);
        ScopeRecordingState s;
        scope.getRecordingState(s);
        MetricInputs& in = metrics.inputs();
        in.now = scope.seconds;
        in.scope.insertion = s.insertion;
        in.scope.rotation = s.rotation;
        in.scope.bend = s.bend;
        in.scope.tipPosition = {static_cast<float>(s.tipPosition.x), static_cast<float>(s.tipPosition.y),
                                static_cast<float>(s.tipPosition.z)};
        in.goals.goalEarned = f > frames / 2 ? 5.0f : 0.0f;
        in.goals.goalMaximum = in.goals.goalEarned;
        metrics.updateMetrics();
        const uint32_t ms = static_cast<uint32_t>(micros / 1000);
        if (f % 30 == 0)
            recording.recordEvent(recordedEvent(ms, event::kPoseSample, 3, ms));
        if (f == 60)
            recording.recordEvent(recordedEvent(ms, 2001, 2, uint8_t{1}));
        if (f == 90)
            recording.recordEvent(recordedEvent(ms, 1001, 2));  // unknown action: not recorded
        if (f == frames / 2)
            recording.recordEvent(recordedEvent(ms, event::kGoalAchieved, 3, uint32_t{1}));
        if (f == frames / 2 + 1)
            recording.recordEvent(recordedEvent(ms, event::kQuestionAnswer, 2,
                                        QuestionAnswer{3, 0.5f, {{2, "Left main bronchus"}, {-1, "by text"}}}));
        if (f == frames / 2 + 2)
            recording.recordEvent(recordedEvent(ms, event::kHandsetSignal, 1, RecordedCodeText{1, "static"}));
        if (f == frames)
            recording.recordEvent(recordedEvent(ms, event::kGoalAchieved, 3, uint32_t{4242}));
    }
    metrics.finishMetrics();
}

}  // namespace zemora::test
