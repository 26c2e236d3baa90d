// The "SerializerThread": captures the scope into the current session recording about twenty times a second.
// The main thread publishes the session time through `PublishedSessionTime`; the thread reads it atomically.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zemora {

class ScopeStateSource;
class SessionRecording;

// Written by the main thread once per frame, read by the serializer.
class PublishedSessionTime {
public:
    void publish(int64_t micros, bool clockStarted)
    {
        mMicros.store(micros, std::memory_order_relaxed);
        mClockStarted.store(clockStarted, std::memory_order_relaxed);
    }
    int64_t micros() const { return mMicros.load(std::memory_order_relaxed); }
    bool clockStarted() const { return mClockStarted.load(std::memory_order_relaxed); }

private:
    std::atomic<int64_t> mMicros{0};
    std::atomic<bool> mClockStarted{false};
};

class SerializerThread {
public:
    // Pause between capture attempts, and while playing back (nothing is captured then).
    static constexpr int kCaptureSleepMs = 1;
    static constexpr int kPlaybackSleepMs = 100;

    // The source and the time must outlive the thread.
    SerializerThread(ScopeStateSource& source, const PublishedSessionTime& time);
    ~SerializerThread();
    SerializerThread(const SerializerThread&) = delete;
    SerializerThread& operator=(const SerializerThread&) = delete;

    void start();
    // Asks the loop to end and waits for it. Safe to call more than once.
    void stopAndJoin();
    bool running() const { return mThread.joinable(); }

    // The recording captured into (null: none). Once this returns, the thread no longer touches the previous
    // recording, so the caller may delete it.
    void setRecording(SessionRecording* recording);
    void setPlayback(bool playback) { mPlayback.store(playback); }

    uint64_t captureCount() const { return mCaptures.load(); }

private:
    void run();

    ScopeStateSource& mSource;
    const PublishedSessionTime& mTime;
    std::mutex mRecordingLock;  // held while capturing and while the recording is swapped
    SessionRecording* mRecording = nullptr;
    std::atomic<bool> mPlayback{false};
    std::atomic<uint64_t> mCaptures{0};

    std::mutex mStopLock;
    std::condition_variable mStopSignal;
    bool mStop = false;
    std::thread mThread;
};

}  // namespace zemora
