#include "sim/tissue/DeformerThread.h"

#include <chrono>
#include <vector>

#include "platform/ThreadName.h"
#include "sim/ScopeModel.h"
#include "sim/tissue/TissueWorld.h"

namespace zemora {

DeformerThread::DeformerThread(TissueWorld& world, ScopeModel& model)
    : mWorld(world), mModel(model), mThread(&DeformerThread::run, this)
{
}

DeformerThread::~DeformerThread()
{
    int running = 0;
    mModel.stopCounter().compare_exchange_strong(running, 1);
    join();
}

void DeformerThread::join()
{
    if (mThread.joinable())
        mThread.join();
}

void DeformerThread::run()
{
    setCurrentThreadName("DeformerThread");
    std::atomic<int>& stop = mModel.stopCounter();
    std::vector<TubePose> samples;
    while (stop.load() == 0) {
        const auto start = std::chrono::steady_clock::now();
        mModel.sampleDisplayedTube(samples);
        const bool displaced = mWorld.deformAll(samples);
        const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        mDeformTime.store(elapsed * 0.25f + mDeformTime.load(std::memory_order_relaxed) * 0.75f,
                          std::memory_order_relaxed);
        if (displaced)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop.fetch_add(1);
}

} // namespace zemora
