/*
 * Runs a background loop that captures the scope state into the current recording at the published
 * session time, skipping the capture while playback is set. After each pass it sleeps on a
 * condition variable that stopAndJoin can wake. mStopLock guards the stop flag and mRecordingLock
 * guards the recording pointer, so setRecording waits for any capture in progress to finish.
 */
#include "assessment/SerializerThread.h"

#include <chrono>

#include "assessment/SessionRecording.h"
#include "platform/ThreadName.h"

namespace zemora {

SerializerThread::SerializerThread(ScopeStateSource& source, const PublishedSessionTime& time)
    : mSource(source), mTime(time)
{
}

SerializerThread::~SerializerThread() { stopAndJoin(); }

void SerializerThread::start()
{
    // A second start while the thread is running is ignored.
    if (mThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mStopLock);
        mStop = false;
    }
    mThread = std::thread([this] { run(); });
}

void SerializerThread::stopAndJoin()
{
    {
        std::lock_guard<std::mutex> lock(mStopLock);
        mStop = true;
    }
    // Notified after the flag is set under the lock, so a sleeping loop wakes at once instead of
    // waiting out its pause.
    mStopSignal.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void SerializerThread::setRecording(SessionRecording* recording)
{
    std::lock_guard<std::mutex> lock(mRecordingLock);
    mRecording = recording;
}

void SerializerThread::run()
{
    setCurrentThreadName("SerializerThread");
    std::unique_lock<std::mutex> stopLock(mStopLock);
    while (!mStop) {
        const bool playback = mPlayback.load();
        if (!playback) {
            // The stop lock is released during the capture, so a stop request is not held up by
            // it.
            stopLock.unlock();
            {
                std::lock_guard<std::mutex> lock(mRecordingLock);
                if (mRecording && mRecording->captureFrame(mSource, mTime.micros(), mTime.clockStarted()))
                    ++mCaptures;
            }
            stopLock.lock();
        }
        const int sleepMs = playback ? kPlaybackSleepMs : kCaptureSleepMs;
        // The predicate rechecks mStop, so spurious wakeups and a stop request made before the
        // wait both end the loop correctly.
        mStopSignal.wait_for(stopLock, std::chrono::milliseconds(sleepMs), [this] { return mStop; });
    }
}

}  // namespace zemora
