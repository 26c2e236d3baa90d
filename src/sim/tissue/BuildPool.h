// A small pool of worker threads for the caches' second construction stage. A job that has not started can be
// withdrawn, so a cache destroyed early never waits for work that would only run after it is gone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zemora {

class BuildPool {
public:
    explicit BuildPool(int threads = 2);
    // Runs the jobs already started to their end, drops the rest and joins the workers.
    ~BuildPool();
    BuildPool(const BuildPool&) = delete;
    BuildPool& operator=(const BuildPool&) = delete;

    // `name` becomes the worker's thread name while the job runs ("VCBuild_" + name, shortened to 15 bytes).
    std::uint64_t submit(const std::string& name, std::function<void()> job);
    // True when the job was still queued and is now removed; false when it has started or finished.
    bool cancel(std::uint64_t id);

private:
    struct Job {
        std::uint64_t id;
        std::string name;
        std::function<void()> run;
    };

    void work();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job> mQueue;
    std::uint64_t mNextId = 1;
    bool mStopping = false;
    std::vector<std::thread> mWorkers;
};

} // namespace zemora
