// The time source of the solver's budgets. The steady clock in the product; tests use a frozen or stepped clock
// so that results do not depend on the machine's speed.
#pragma once

namespace zemora {

class SolverClock {
public:
    virtual ~SolverClock() = default;
    virtual double now() = 0;  // seconds
};

class SteadySolverClock : public SolverClock {
public:
    double now() override;
};

// Advances by a fixed step each time it is read (zero freezes it).
class SteppedSolverClock : public SolverClock {
public:
    explicit SteppedSolverClock(double step) : mStep(step) {}
    double now() override
    {
        mTime += mStep;
        return mTime;
    }

private:
    double mStep;
    double mTime = 0.0;
};

} // namespace zemora
