#include "sim/tissue/BuildPool.h"

#include <algorithm>

#include "platform/ThreadName.h"

namespace zemora {

BuildPool::BuildPool(int threads)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        mWorkers.emplace_back(&BuildPool::work, this);
}

BuildPool::~BuildPool()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    for (std::thread& t : mWorkers)
        t.join();
}

std::uint64_t BuildPool::submit(const std::string& name, std::function<void()> job)
{
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        id = mNextId++;
        mQueue.push_back({id, name, std::move(job)});
    }
    mWake.notify_one();
    return id;
}

bool BuildPool::cancel(std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = std::find_if(mQueue.begin(), mQueue.end(), [id](const Job& j) { return j.id == id; });
    if (it == mQueue.end())
        return false;
    mQueue.erase(it);
    return true;
}

void BuildPool::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping)
                return;
            job = std::move(mQueue.front());
            mQueue.pop_front();
        }
        setCurrentThreadName("VCBuild_" + job.name);
        job.run();
    }
}

} // namespace zemora
