#pragma once
// The software mixer: up to five playing sounds are added into a stereo block that keeps the output about
// 1/15 s ahead of its write cursor. A pass can run on the "TinySoundMixer" thread or be called directly (tests).
// All buffers and the pool are allocated once at construction; starting a sound allocates nothing.
#include "resources/AudioOutput.h"
#include "resources/LoadedSound.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace zemora {

struct PlayingSound {
    int active = 0;
    int paused = 0;
    int looped = 0;
    float volume0 = 0.0f;
    float volume1 = 0.0f;
    float pan0 = 0.5f;
    float pan1 = 0.5f;
    float pitch = 1.0f;
    float position = 0.0f;
    const LoadedSound* sound = nullptr;
    PlayingSound* next = nullptr;
};

class SoundContext {
public:
    static constexpr int kLatencySamples = 2940;
    static constexpr int kPoolSize = 5;
    static constexpr int kBufferEntries = 176400;

    explicit SoundContext(std::unique_ptr<AudioOutput> output);
    ~SoundContext();
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    // Takes a free slot; false when the pool is full or the sound cannot be played (empty, pitch not > 0).
    bool startSound(const LoadedSound* sound, float volumeLeft, float volumeRight, float pan, float pitch,
        bool looped = false, bool paused = false);
    // One mix pass: fills the range between what was written and the write cursor plus the latency.
    void mixOnce();

    void startThread(int sleepMilliseconds);
    // Stops and joins the mixer thread (waits for its current pass).
    void stop();

    int playingCount() const;
    int freeCount() const;
    std::uint64_t runningIndex() const;
    AudioOutput& output() { return *mOutput; }

private:
    void remove(PlayingSound*& link, PlayingSound* slot);
    void mixSound(PlayingSound& s, std::uint32_t n);
    void threadMain(int sleepMilliseconds);

    std::unique_ptr<AudioOutput> mOutput;
    std::unique_ptr<unsigned char[]> mBlock;
    float* mMixLeft = nullptr;
    float* mMixRight = nullptr;
    std::int16_t* mOutputFrames = nullptr;
    PlayingSound mPool[kPoolSize];
    PlayingSound* mPlaying = nullptr;
    PlayingSound* mFreeList = nullptr;
    std::uint64_t mRunningIndex = 0;
    bool mOutputStarted = false;
    std::atomic<bool> mRunning {true};
    mutable std::mutex mLock;
    std::thread mThread;
};

} // namespace zemora
