// The "DeformerThread": dents the tissue along the displayed tube, pass after pass, until the scope model's stop
// counter is raised.
#pragma once

#include <atomic>
#include <thread>

namespace zemora {

class ScopeModel;
class TissueWorld;

class DeformerThread {
public:
    DeformerThread(TissueWorld& world, ScopeModel& model);
    // Raises the stop counter and joins, so the thread never outlives what it uses.
    ~DeformerThread();
    DeformerThread(const DeformerThread&) = delete;
    DeformerThread& operator=(const DeformerThread&) = delete;

    void join();
    // Smoothed seconds per pass.
    float deformTime() const { return mDeformTime.load(std::memory_order_relaxed); }

private:
    void run();

    TissueWorld& mWorld;
    ScopeModel& mModel;
    std::atomic<float> mDeformTime{0.0f};
    std::thread mThread;
};

} // namespace zemora
