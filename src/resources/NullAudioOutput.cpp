/*
 * Simulates the sound device. The play cursor is derived from the clock time since start. Writes
 * copy each block into a one-second ring and, optionally, into a full log. Play requests are
 * stamped with clock time. One mutex guards all state, and the accessors return copies.
 */
#include "resources/NullAudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zemora {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

NullAudioOutput::NullAudioOutput(Clock clock, bool keepFrames)
    : mClock(clock ? std::move(clock) : Clock(&steadySeconds))
    , mKeepFrames(keepFrames)
    , mRing(kRingBytes / sizeof(std::int16_t), 0)
{
}

bool NullAudioOutput::cursors(std::uint32_t& play, std::uint32_t& write)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::uint64_t played = 0;
    if (mStarted)
        played = static_cast<std::uint64_t>(std::max(0.0, std::floor((mClock() - mStartTime) * kOutputRate)));
    play = static_cast<std::uint32_t>((played * kBytesPerFrame) % kRingBytes);
    write = play;
    return true;
}

std::uint32_t NullAudioOutput::write(std::uint32_t offsetBytes, const std::int16_t* frames, std::uint32_t frameCount)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Like a device ring: the block lands in one piece, or two when it wraps past the end.
    const std::size_t ringSamples = mRing.size();
    // Example: a 1000-frame block at byte 176000 starts at sample 88000, puts 200 samples there
    // and the other 1800 at the ring start.
    const std::size_t start = (offsetBytes % kRingBytes) / sizeof(std::int16_t);
    const std::size_t samples = static_cast<std::size_t>(frameCount) * 2;
    const std::size_t first = std::min(samples, ringSamples - start);
    std::copy(frames, frames + first, mRing.begin() + static_cast<long>(start));
    std::copy(frames + first, frames + samples, mRing.begin());
    if (mKeepFrames)
        mFrames.insert(mFrames.end(), frames, frames + samples);
    // The whole block is always reported as written.
    return frameCount;
}

void NullAudioOutput::start()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        mStarted = true;
        // Only the first call fixes the time origin; later calls leave the cursor running.
        mStartTime = mClock();
    }
}

void NullAudioOutput::notePlay(const std::string& name, float volume, float pitch)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPlays.push_back({name, volume, pitch, mClock()});
}

std::vector<std::int16_t> NullAudioOutput::frames() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrames;
}

std::vector<std::int16_t> NullAudioOutput::ring() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRing;
}

std::vector<NullAudioOutput::Play> NullAudioOutput::plays() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPlays;
}

double NullAudioOutput::startTime() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStartTime;
}

bool NullAudioOutput::started() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStarted;
}

} // namespace zemora
