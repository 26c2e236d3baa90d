#include "assessment/SessionRecording.h"

#include <algorithm>

#include "assessment/FrameInterpolation.h"

namespace zemora {

RecordingBlock& RecordingData::blockForFrame()
{
    if (blocks.empty() || blocks.back().frames.size() > kFramesPerBlock)
        blocks.emplace_back();
    return blocks.back();
}

void RecordingData::appendFrame(RecordedFrame frame) { blockForFrame().frames.push_back(std::move(frame)); }

void RecordingData::appendEvent(RecordedEvent event)
{
    if (blocks.empty())
        blocks.emplace_back();
    blocks.back().events.push_back(std::move(event));
}

size_t RecordingData::frameCount() const
{
    size_t n = 0;
    for (const RecordingBlock& b : blocks)
        n += b.frames.size();
    return n;
}

size_t RecordingData::eventCount() const
{
    size_t n = 0;
    for (const RecordingBlock& b : blocks)
        n += b.events.size();
    return n;
}

SessionRecording::SessionRecording(const SessionInfo& info) { mData.info = info; }

bool SessionRecording::captureFrame(ScopeStateSource& source, int64_t nowMicros, bool clockStarted)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int64_t elapsed = nowMicros - mData.lastFrameMicros;
    if (!(elapsed >= kCaptureIntervalMicros || mData.blocks.empty() || (elapsed > 0 && !clockStarted)))
        return false;
    RecordedFrame frame;
    frame.time = static_cast<uint32_t>(std::max<int64_t>(nowMicros, 0) / 1000);
    ScopeRecordingState state;
    if (source.getRecordingState(state)) {
        frame.tipPosition = state.tipPosition;
        frame.tipOrientation = state.tipOrientation;
        frame.entryOrientation = state.entryOrientation;
        frame.points = std::move(state.points);
        frame.length = state.length;
        frame.insertion = state.insertion;
        frame.bend = state.bend;
        frame.rotation = state.rotation;
        frame.firstPointIndex = 0;
    } else {
        frame.firstPointIndex = RecordedFrame::kNoState;
    }
    mData.appendFrame(std::move(frame));
    mData.lastFrameMicros = nowMicros;
    return true;
}

void SessionRecording::recordEvent(const RecordedEvent& event)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (isRecordedCode(event.code))
        mData.appendEvent(event);
    if (event.code == event::kGoalAchieved || event.code == event::kGoalFailed) {
        if (const uint32_t* id = std::get_if<uint32_t>(&event.payload))
            mData.goalStates[static_cast<int>(*id)] = event.code == event::kGoalAchieved;
    } else if (event.code == event::kQuestionAnswer) {
        if (const QuestionAnswer* answer = std::get_if<QuestionAnswer>(&event.payload))
            mData.goalStates[answer->goalId] = true;
    }
}

void SessionRecording::setAreaChoice(int goalId, const AreaChoice& choice)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mData.areaChoices[goalId] = choice;
}

std::optional<RecordedFrame> SessionRecording::frameAt(double timeMs) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const std::vector<RecordingBlock>& blocks = mData.blocks;
    // The last block whose first frame is at or before the time; blocks are in time order, so the block index
    // bounds the search to one block of at most 21 frames.
    auto blockIt = std::partition_point(blocks.begin(), blocks.end(), [timeMs](const RecordingBlock& b) {
        return b.frames.empty() || b.frames.front().time <= timeMs;
    });
    const RecordedFrame* before = nullptr;
    const RecordedFrame* after = nullptr;
    for (auto it = blockIt; it != blocks.begin() && !before;) {
        --it;
        const auto& frames = it->frames;
        auto f = std::upper_bound(frames.begin(), frames.end(), timeMs,
                                  [](double t, const RecordedFrame& fr) { return t < fr.time; });
        if (f != frames.begin())
            before = &*(f - 1);
        if (f != frames.end() && !after)
            after = &*f;
    }
    for (auto it = blockIt; it != blocks.end() && !after; ++it)
        if (!it->frames.empty())
            after = &it->frames.front();
    if (!before || !before->hasState())
        return std::nullopt;
    if (!after || !after->hasState())
        return *before;
    return interpolateFrames(*before, *after, timeMs);
}

void SessionRecording::forEachEventBetween(int64_t after, int64_t upTo,
                                           const std::function<void(const RecordedEvent&)>& visit) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const RecordingBlock& block : mData.blocks) {
        if (block.events.empty() || static_cast<int64_t>(block.events.back().time) <= after)
            continue;
        if (static_cast<int64_t>(block.events.front().time) > upTo)
            break;
        for (const RecordedEvent& e : block.events)
            if (static_cast<int64_t>(e.time) > after && static_cast<int64_t>(e.time) <= upTo)
                visit(e);
    }
}

void SessionRecording::replaceData(RecordingData data)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mData = std::move(data);
}

void SessionRecording::setName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mData.info.name = name;
}

SessionInfo SessionRecording::info() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mData.info;
}

int64_t SessionRecording::lastFrameMicros() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mData.lastFrameMicros;
}

std::map<int, bool> SessionRecording::goalStates() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mData.goalStates;
}

std::map<int, AreaChoice> SessionRecording::areaChoices() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mData.areaChoices;
}

}  // namespace zemora
