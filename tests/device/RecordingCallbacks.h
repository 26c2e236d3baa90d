/*
 * Records every handset callback into per-kind vectors under one mutex and wakes waiting test
 * threads after each change, so a test can block until the HID thread has delivered what it
 * expects. Each override goes through add, which mutates under the lock and then notifies. waitFor
 * evaluates its predicate with that lock held, so predicates must use unlocked accessors such as
 * hasLogUnlocked. copy takes a snapshot of one vector under the lock for checks made after a wait.
 */
#pragma once
// Handset callbacks that record every call, with waits for the HID thread to deliver them.
#include "device/HandsetCallbacks.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zemora::test {

struct Motion {
    float insertion, rotation, angle;
};

struct LogEntry {
    int severity, code;
    std::string message;
};

class RecordingCallbacks : public HandsetCallbacks {
public:
    void moved(float i, float r, float a) override { add([&] { mMotions.push_back({i, r, a}); }); }
    void buttonPressed(int b) override { add([&] { mButtons.push_back(b); }); }
    void buttonReleased(int b) override { add([&] { mButtons.push_back(-b); }); }
    void pressure(float v) override { add([&] { mPressures.push_back(v); }); }
    void lever(float v) override { add([&] { mLevers.push_back(v); }); }
    void inserted(bool v) override { add([&] { mInserted.push_back(v); }); }
    void errorLog(int s, int c, const std::string& m) override { add([&] { mLogs.push_back({s, c, m}); }); }
    void signal(int c, const std::string&) override { add([&] { mSignals.push_back(c); }); }

    // Waits until the predicate over this object holds; false after timeoutMs.
    bool waitFor(const std::function<bool(const RecordingCallbacks&)>& predicate, int timeoutMs = 5000)
    {
        // wait_for re-checks the predicate under mMutex after every notification and once more at
        // the deadline, returning the predicate's last value.
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return predicate(*this); });
    }
    bool waitForLog(const std::string& text, int timeoutMs = 5000)
    {
        // Uses the unlocked search because waitFor already holds the non-recursive mMutex; calling
        // hasLog here would deadlock.
        return waitFor([&](const RecordingCallbacks& c) { return c.hasLogUnlocked(text); }, timeoutMs);
    }
    template <class T>
    std::vector<T> copy(const std::vector<T> RecordingCallbacks::*member) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return this->*member;
    }
    bool hasLog(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return hasLogUnlocked(text);
    }
    bool hasLogUnlocked(const std::string& text) const
    {
        for (const LogEntry& e : mLogs)
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMotions.clear();
        mButtons.clear();
        mPressures.clear();
        mLevers.clear();
        mInserted.clear();
        mLogs.clear();
        mSignals.clear();
    }

    // Read these only under waitFor's predicate or through copy().
    std::vector<Motion> mMotions;
    std::vector<int> mButtons; // pressed as +id, released as -id
    std::vector<float> mPressures;
    std::vector<float> mLevers;
    std::vector<bool> mInserted;
    std::vector<LogEntry> mLogs;
    std::vector<int> mSignals;

private:
    template <class F>
    void add(F f)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            f();
        }
        // Notifies after releasing the lock, so woken waiters can take it at once.
        mChanged.notify_all();
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
};

} // namespace zemora::test
