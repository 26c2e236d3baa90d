/*
 * Runs the model's solver passes on a thread of its own, started by the constructor, until the
 * shared stop counter leaves zero; the destructor raises the counter and joins.
 */
#include "sim/PhysicsThread.h"

#include <chrono>

#include "platform/ThreadName.h"
#include "sim/ScopeModel.h"

namespace zemora {

PhysicsThread::PhysicsThread(ScopeModel& model) : mModel(model), mThread(&PhysicsThread::run, this) {}

PhysicsThread::~PhysicsThread()
{
    int running = 0;
    // The counter is raised only while it is still zero, so a stop already raised elsewhere is
    // left as it is.
    mModel.stopCounter().compare_exchange_strong(running, 1);
    join();
}

void PhysicsThread::join()
{
    if (mThread.joinable())
        mThread.join();
}

void PhysicsThread::run()
{
    setCurrentThreadName("PhysicsThread");
    std::atomic<int>& stop = mModel.stopCounter();
    while (stop.load() == 0) {
        // A pass that wants more work yields; otherwise the thread idles for 100 ms before the
        // next pass.
        if (mModel.step())
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The loop counts itself out on exit, so after a raise to 1 the counter reads 2 once the loop
    // has ended.
    stop.fetch_add(1);
}

} // namespace zemora
