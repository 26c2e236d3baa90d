/*
 * Runs connection attempts on the HID thread until stopped. Each attempt gets a fresh transport
 * from the factory and a controller on the stack, which is published under a mutex so the
 * application's reset and output calls reach it only while it lives. Status flags are cleared
 * around each attempt, and the retry policy decides the pause before the next one.
 */
#include "device/HandsetThread.h"

#include "device/BronchoscopeController.h"
#include "device/HandsetCallbacks.h"
#include "device/RetryPolicy.h"
#include "platform/ThreadName.h"

#include <chrono>

namespace zemora {

HandsetThread::HandsetThread(TransportFactory factory, HandsetCallbacks& callbacks, std::string logFolder)
    : mFactory(std::move(factory)), mCallbacks(callbacks), mLogFolder(std::move(logFolder))
{
}

HandsetThread::~HandsetThread()
{
    // Stop comes before join, or join would wait on a loop that never ends by itself.
    stop();
    join();
}

void HandsetThread::start()
{
    // A thread whose loop has ended still counts as joinable, so starting again needs a join
    // first.
    if (mThread.joinable())
        return;
    mStop = false;
    mThread = std::thread([this] { loop(); });
}

void HandsetThread::stop()
{
    {
        // Setting the flag under the wait mutex keeps it from landing between sleepStep's check
        // and its wait, where the notify would be lost.
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mStop = true;
    }
    mWake.notify_all();
}

void HandsetThread::join()
{
    if (mThread.joinable())
        mThread.join();
}

void HandsetThread::requestReset()
{
    std::lock_guard<std::mutex> lock(mControllerMutex);
    if (mController)
        mController->requestReset();
}

void HandsetThread::setOutputPulse(float fraction, int durationMs)
{
    std::lock_guard<std::mutex> lock(mControllerMutex);
    if (mController)
        mController->outputLevel().setPulse(fraction, durationMs);
}

void HandsetThread::setOutputSteady(float fraction)
{
    std::lock_guard<std::mutex> lock(mControllerMutex);
    if (mController)
        mController->outputLevel().setSteady(fraction);
}

bool HandsetThread::sleepStep()
{
    std::unique_lock<std::mutex> lock(mWakeMutex);
    // True when the whole 100 ms passed without a stop.
    return !mWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return mStop.load(); });
}

void HandsetThread::loop()
{
    setCurrentThreadName("HID");
    RetryPolicy policy;
    while (!mStop.load()) {
        if (policy.waitAnotherStep()) {
            sleepStep();
            continue;
        }
        std::unique_ptr<HidTransport> transport;
        try {
            transport = mFactory();
        } catch (const std::exception& e) {
            // A factory failure is reported, then handled like a missing transport.
            mCallbacks.errorLog(999, 0, e.what());
        }
        if (!transport) {
            // Without a transport there is nothing to retry: the session is over for this run.
            mStop = true;
            break;
        }
        ++mAttempts;
        mStatus.unplugged = false;
        mStatus.connected = false;
        mStatus.calibrated = false;
        int result = 0;
        bool wasConnected = false;
        {
            BronchoscopeController controller(*transport, &mCallbacks, mState, mStatus, mStop);
            {
                std::lock_guard<std::mutex> lock(mControllerMutex);
                mController = &controller;
            }
            const std::string path = mLogFolder.empty() ? std::string() : mLogFolder + kLogFileName;
            result = controller.run(path, std::chrono::steady_clock::now());
            wasConnected = controller.wasConnected();
            mStatus.accessDenied = controller.wasAccessDenied();
            // The pointer is cleared under the lock before the controller is destroyed at the end
            // of this block.
            std::lock_guard<std::mutex> lock(mControllerMutex);
            mController = nullptr;
        }
        mStatus.connected = false;
        mStatus.calibrated = false;
        // Result 1 means the run ended in an error, shown as unplugged.
        if (result == 1)
            mStatus.unplugged = true;
        policy.afterRun(result, wasConnected, mHardwareMode.load());
    }
}

} // namespace zemora
