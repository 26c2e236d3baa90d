#pragma once
// The process-wide scene lock. The main thread claims it for the whole run, so every scene-graph operation
// stays on the main thread; a worker thread that tries to take it is a programming error and aborts the
// program with a log line instead of waiting until shutdown.
#include <thread>

namespace zemora {

class SceneLock {
public:
    // Records the calling thread as the main thread and takes the lock for it (application constructor).
    static void claimForMainThread();
    // Releases the main thread's hold (application destructor).
    static void releaseMainThread();

    static void lock();
    static void unlock();
    static bool isMainThread();
};

// Takes the scene lock for a scope.
class SceneLockGuard {
public:
    SceneLockGuard() { SceneLock::lock(); }
    ~SceneLockGuard() { SceneLock::unlock(); }
    SceneLockGuard(const SceneLockGuard&) = delete;
    SceneLockGuard& operator=(const SceneLockGuard&) = delete;
};

} // namespace zemora
