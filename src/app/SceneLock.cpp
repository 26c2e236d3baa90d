/*
 * One recursive mutex plus the id of the thread that claimed it. Once a main thread is recorded,
 * lock and release abort on any other thread; releaseMainThread clears the record.
 */
#include "app/SceneLock.h"

#include "platform/Log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace zemora {
namespace {

// Recursive: the main thread holds it from claimForMainThread on and can still take it again
// through SceneLockGuard without deadlocking.
std::recursive_mutex gSceneMutex;
std::atomic<std::thread::id> gMainThread{std::thread::id()};

void requireMainThread()
{
    const std::thread::id main = gMainThread.load();
    // Before a claim or after a release the id is empty and every thread passes.
    if (main != std::thread::id() && main != std::this_thread::get_id()) {
        logMessage("Fatal: the scene lock was requested by a worker thread; scene objects are main-thread only");
        std::abort();
    }
}

} // namespace

void SceneLock::claimForMainThread()
{
    gMainThread.store(std::this_thread::get_id());
    gSceneMutex.lock();
}

void SceneLock::releaseMainThread()
{
    requireMainThread();
    gSceneMutex.unlock();
    gMainThread.store(std::thread::id());
}

void SceneLock::lock()
{
    requireMainThread();
    gSceneMutex.lock();
}

void SceneLock::unlock()
{
    gSceneMutex.unlock();
}

bool SceneLock::isMainThread()
{
    return gMainThread.load() == std::this_thread::get_id();
}

} // namespace zemora
