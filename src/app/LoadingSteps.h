#pragma once
// The arithmetic of the lesson loading bar: each weighted step fills that fraction of what remains, and the
// steps' timings make the log written when the load is over. Clock-free so that tests give the times.
#include <string>
#include <vector>

namespace zemora {

struct LoadingStep {
    double timeMs = 0;
    float weight = 0;
    std::string name;
    std::string detail;
};

class LoadingSteps {
public:
    // Records the step and returns the progress shown while it runs (the value before this step's weight).
    float add(double timeMs, float weight, const std::string& name, const std::string& detail);
    float progress() const { return mProgress; }
    const std::vector<LoadingStep>& steps() const { return mSteps; }

    // The total line, and for loads over five seconds one line per step but the last.
    std::vector<std::string> timingLog() const;

private:
    std::vector<LoadingStep> mSteps;
    float mProgress = 0;
};

} // namespace zemora
