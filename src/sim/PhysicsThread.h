// The "PhysicsThread": runs the scope model's solver passes until the model's stop counter is raised.
#pragma once

#include <thread>

namespace zemora {

class ScopeModel;

class PhysicsThread {
public:
    explicit PhysicsThread(ScopeModel& model);
    // Raises the stop counter and joins, so the thread never outlives the model it uses.
    ~PhysicsThread();
    PhysicsThread(const PhysicsThread&) = delete;
    PhysicsThread& operator=(const PhysicsThread&) = delete;

    void join();

private:
    void run();

    ScopeModel& mModel;
    std::thread mThread;
};

} // namespace zemora
