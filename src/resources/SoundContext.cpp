/*
 * Mixes playing sounds into a ring buffer owned by AudioOutput. startSound moves a slot from the
 * free list to the head of the playing list under mLock. Each mixOnce pass, also under mLock, asks
 * the output for its cursors and counts the frames between the last written position
 * (mRunningIndex) and the write cursor plus kLatencySamples. It adds every unpaused sound into the
 * float buffers, converts them to interleaved 16-bit frames and writes those. Finished or inactive
 * sounds, and every sound once mRunning is cleared, return to the free list during a pass.
 */
#include "resources/SoundContext.h"

#include "platform/ThreadName.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace zemora {

namespace {

// The target byte offset is rounded up to a multiple of this.
constexpr std::uint32_t kCursorAlignment = 16;

unsigned char* alignUp(unsigned char* p)
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    // The outer % 16 makes an already aligned address advance 0 instead of 16; an address ending
    // in 8 advances 8. The block holds 16 spare bytes for this.
    return p + ((16 - address % 16) % 16);
}

std::int16_t toSample(float value)
{
    // Truncates toward zero, then clamps to the int16 range: -1.9 gives -1 and 40000.7 gives
    // 32767.
    const float truncated = std::trunc(value);
    return static_cast<std::int16_t>(std::clamp(truncated, -32768.0f, 32767.0f));
}

} // namespace

SoundContext::SoundContext(std::unique_ptr<AudioOutput> output)
    : mOutput(std::move(output))
{
    // Left, right and output buffers lie back to back in one block; floatBytes is a multiple of 4,
    // so each part stays aligned for its type.
    const std::size_t floatBytes = kBufferEntries * sizeof(float);
    const std::size_t outputBytes = kBufferEntries * 2 * sizeof(std::int16_t);
    mBlock.reset(new unsigned char[2 * floatBytes + outputBytes + 16]);
    unsigned char* p = alignUp(mBlock.get());
    mMixLeft = reinterpret_cast<float*>(p);
    mMixRight = reinterpret_cast<float*>(p + floatBytes);
    mOutputFrames = reinterpret_cast<std::int16_t*>(p + 2 * floatBytes);
    // Chains every pool slot into the free list once, so starting a sound only relinks pointers.
    for (int i = 0; i < kPoolSize; ++i)
        mPool[i].next = i + 1 < kPoolSize ? &mPool[i + 1] : nullptr;
    mFreeList = &mPool[0];
}

// Stopping in the destructor body joins the thread before the buffers and pool it uses are
// destroyed.
SoundContext::~SoundContext() { stop(); }

bool SoundContext::startSound(const LoadedSound* sound, float volumeLeft, float volumeRight, float pan,
    float pitch, bool looped, bool paused)
{
    // An empty sound has no frames to read and a pitch that is not positive never advances (or divides by 0).
    if (!sound || sound->empty() || !(pitch > 0.0f) || !std::isfinite(pitch))
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    // A null free list means all kPoolSize slots are playing.
    PlayingSound* slot = mFreeList;
    if (!slot)
        return false;
    mFreeList = slot->next;
    slot->active = 1;
    slot->paused = paused ? 1 : 0;
    slot->looped = looped ? 1 : 0;
    // Negative volumes become 0. Pan is clamped to [0, 1] and pan0 is its complement, so the left
    // gain is pan0 * volume0; pan 0.5 halves both sides.
    slot->volume0 = std::max(volumeLeft, 0.0f);
    slot->volume1 = std::max(volumeRight, 0.0f);
    slot->pan1 = std::clamp(pan, 0.0f, 1.0f);
    slot->pan0 = 1.0f - slot->pan1;
    slot->pitch = pitch;
    slot->position = 0.0f;
    slot->sound = sound;
    // Pushed at the head of the playing list; the next pass mixes it.
    slot->next = mPlaying;
    mPlaying = slot;
    return true;
}

// `link` is the pointer that holds `slot` (mPlaying or the previous slot's next), so rewriting it
// unlinks the slot in place and leaves `link` on the following one. Callers hold mLock.
void SoundContext::remove(PlayingSound*& link, PlayingSound* slot)
{
    link = slot->next;
    slot->active = 0;
    slot->position = 0.0f;
    slot->sound = nullptr;
    slot->next = mFreeList;
    mFreeList = slot;
}

void SoundContext::mixSound(PlayingSound& s, std::uint32_t m)
{
    if (s.sound->channelCount != 1)
        return; // stereo sounds run silently for their length
    const float* channel = s.sound->channels[0].get();
    // f is the number of source frames per output frame: a sound at half the output rate played at
    // pitch 1 gives 0.5.
    const double f = static_cast<double>(s.sound->sampleRate) * s.pitch / kOutputRate;
    const float left = s.pan0 * s.volume0;
    const float right = s.pan1 * s.volume1;
    for (std::uint32_t i = 0; i < m; ++i) {
        // Each position is computed from the start of the pass rather than accumulated, so
        // rounding does not drift within a pass.
        const double p = i * f + s.position;
        const int k = static_cast<int>(p);
        // Linear interpolation: p = 10.25 gives 0.75 * channel[10] + 0.25 * channel[11].
        const float sample = channel[k] + (channel[k + 1] - channel[k]) * static_cast<float>(p - k);
        mMixLeft[i] += left * sample;
        mMixRight[i] += right * sample;
    }
}

void SoundContext::mixOnce()
{
    std::lock_guard<std::mutex> lock(mLock);
    std::uint32_t playCursor = 0;
    std::uint32_t writeCursor = 0;
    if (!mOutput->cursors(playCursor, writeCursor))
        return;
    // Byte offset in the ring where the next unwritten frame goes, derived from the total number
    // of frames written.
    const std::uint32_t lockStart = static_cast<std::uint32_t>((mRunningIndex * kBytesPerFrame) % kRingBytes);
    std::uint32_t target = (kLatencySamples * kBytesPerFrame + writeCursor) % kRingBytes;
    target = (target + kCursorAlignment - 1) / kCursorAlignment * kCursorAlignment;
    // Forward distance around the ring: with lockStart 1000 and target 400 it is 400 + kRingBytes
    // - 1000.
    const std::uint32_t byteCount = target >= lockStart ? target - lockStart : target + kRingBytes - lockStart;
    const std::uint32_t n = byteCount / kBytesPerFrame;
    if (n == 0)
        return;

    std::fill(mMixLeft, mMixLeft + n, 0.0f);
    std::fill(mMixRight, mMixRight + n, 0.0f);
    // `link` points at whichever pointer holds the current slot, so remove can unlink it without a
    // previous-slot variable.
    for (PlayingSound** link = &mPlaying; *link;) {
        PlayingSound& s = **link;
        // Once stop clears mRunning, a pass drains every sound back to the free list.
        if (!s.active || !mRunning.load()) {
            remove(*link, &s);
            continue;
        }
        if (!s.paused) {
            const double f = static_cast<double>(s.sound->sampleRate) * s.pitch / kOutputRate;
            // Output frames left before the sound runs out: 1000 frames, position 990 and f 0.5
            // give 20, so with n = 64 it ends this pass.
            const double left = std::max(0.0, (s.sound->sampleCount - static_cast<double>(s.position)) / f);
            const std::uint32_t m = static_cast<std::uint32_t>(std::min<double>(n, std::floor(left)));
            mixSound(s, m);
            s.position = static_cast<float>(s.position + m * f);
            // A sound that ran out within this pass has ended, even when a step wider than one frame leaves its
            // position short of the last frame (it would otherwise hold its slot forever).
            if (m < n || s.position >= s.sound->sampleCount - 1) {
                // A looped sound restarts from 0 on the next pass; for the rest of this pass it
                // stays silent.
                if (s.looped) {
                    s.position = 0.0f;
                } else {
                    remove(*link, &s);
                    continue;
                }
            }
        }
        // Advances only past a slot that stayed; removals already moved `link` on.
        link = &s.next;
    }

    for (std::uint32_t i = 0; i < n; ++i) {
        mOutputFrames[2 * i] = toSample(mMixLeft[i]);
        mOutputFrames[2 * i + 1] = toSample(mMixRight[i]);
    }
    // The output may accept fewer frames than offered; the next pass starts after the frames it
    // accepted.
    const std::uint32_t written = mOutput->write(lockStart, mOutputFrames, n);
    mRunningIndex += written;
    // The output starts once, after the first successful write, so playback begins with mixed
    // frames in the ring.
    if (written > 0 && !mOutputStarted) {
        mOutputStarted = true;
        mOutput->start();
    }
}

void SoundContext::startThread(int sleepMilliseconds)
{
    if (!mThread.joinable())
        mThread = std::thread(&SoundContext::threadMain, this, sleepMilliseconds);
}

void SoundContext::threadMain(int sleepMilliseconds)
{
    setCurrentThreadName("TinySoundMixer");
    while (mRunning.load()) {
        mixOnce();
        // A zero or negative interval yields instead of sleeping.
        if (sleepMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMilliseconds));
        else
            std::this_thread::yield();
    }
}

void SoundContext::stop()
{
    {
        // Clearing the flag under mLock keeps it from changing in the middle of a pass; the pass
        // in progress finishes first.
        std::lock_guard<std::mutex> lock(mLock);
        mRunning.store(false);
    }
    if (mThread.joinable())
        mThread.join();
}

int SoundContext::playingCount() const
{
    std::lock_guard<std::mutex> lock(mLock);
    int count = 0;
    for (const PlayingSound* s = mPlaying; s; s = s->next)
        ++count;
    return count;
}

int SoundContext::freeCount() const
{
    std::lock_guard<std::mutex> lock(mLock);
    int count = 0;
    for (const PlayingSound* s = mFreeList; s; s = s->next)
        ++count;
    return count;
}

std::uint64_t SoundContext::runningIndex() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRunningIndex;
}

} // namespace zemora
