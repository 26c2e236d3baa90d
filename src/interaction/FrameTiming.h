#pragma once
// The smoothed frame time behind the timing text: an exponential average with weight 1/16 that ignores frames
// of 10 s or more (a debugger stop or a blocked window would otherwise dominate it for minutes).
#include <string>

namespace zemora {

class FrameTiming {
public:
    void addFrame(float seconds);
    float average() const { return mAverage; }
    // The timing text, or "" while there is no average yet.
    std::string text(float physicsMs, float deformMs) const;

private:
    float mAverage = 0;
};

} // namespace zemora
