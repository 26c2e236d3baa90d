// The in-memory recording of one session: scope frames captured by the serializer thread about twenty times a
// second, the events of the event queue, the goals' states and random area choices. Played back, it gives the
// interpolated scope pose at any time and the events due between two times.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "assessment/RecordingTypes.h"
#include "assessment/ScopeStateSource.h"

namespace zemora {

// Everything a recording holds; what the file reader fills and the writer writes.
struct RecordingData {
    SessionInfo info;
    int64_t lastFrameMicros = 0;  // time of the last captured frame; its ms are the recording length
    std::map<int, bool> goalStates;
    std::map<int, AreaChoice> areaChoices;
    std::vector<RecordingBlock> blocks;

    // Appends to the last block, starting a new one when there is none or it holds more than kFramesPerBlock
    // frames.
    void appendFrame(RecordedFrame frame);
    void appendEvent(RecordedEvent event);
    size_t frameCount() const;
    size_t eventCount() const;
    uint32_t lengthMs() const { return static_cast<uint32_t>(lastFrameMicros / 1000); }

private:
    RecordingBlock& blockForFrame();
};

class SessionRecording {
public:
    // Captures closer than this are skipped.
    static constexpr int64_t kCaptureIntervalMicros = 50000;

    SessionRecording() = default;
    explicit SessionRecording(const SessionInfo& info);
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // Serializer thread. `nowMicros` is the session time the main thread publishes; `clockStarted` whether the
    // session clock holds a start time. Returns true when a frame was captured.
    bool captureFrame(ScopeStateSource& source, int64_t nowMicros, bool clockStarted);

    // Main thread: appends a recordable event (other codes are dropped) and follows the goal events: achieved or
    // answered sets the goal's state to achieved, not achieved clears it.
    void recordEvent(const RecordedEvent& event);
    // Main thread, at session start: the area a goal's random area set chose.
    void setAreaChoice(int goalId, const AreaChoice& choice);

    // Playback: the scope pose at `timeMs`, interpolated between the two nearest frames (a frame at exactly a
    // recorded time is returned as recorded). None before any frame or where the scope had no state.
    std::optional<RecordedFrame> frameAt(double timeMs) const;
    // Calls `visit` for every event with after < time <= upTo, in recorded order; a negative `after` includes
    // time 0.
    void forEachEventBetween(int64_t after, int64_t upTo, const std::function<void(const RecordedEvent&)>& visit) const;

    // Runs `use` with the data under the recording's lock (the writer, the tool, tests).
    template <class F>
    auto withData(F&& use) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return use(static_cast<const RecordingData&>(mData));
    }
    // Replaces everything (the reader's result).
    void replaceData(RecordingData data);
    void setName(const std::string& name);

    SessionInfo info() const;
    int64_t lastFrameMicros() const;
    std::map<int, bool> goalStates() const;
    std::map<int, AreaChoice> areaChoices() const;

private:
    mutable std::mutex mMutex;
    RecordingData mData;
};

}  // namespace zemora
