// The loading bar's progress arithmetic and its timing log, with the times given by the test.
#include "app/LoadingSteps.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Each step fills its weight's share of what is left, so progress is 1 minus the product of (1 −
// w). For three steps of 0.1: 1 − 0.9³ = 0.271. A weight of 1.0 fills everything, and a zero
// weight changes nothing.
TEST(LoadingSteps, EachStepFillsItsShareOfWhatRemains)
{
    struct Case {
        std::vector<float> weights;
        float progress;
    };
    const Case cases[] = {
        {{}, 0.0f},
        {{0.1f, 0.1f, 0.1f}, 0.271f},
        {{0.5f}, 0.5f},
        {{0.5f, 0.5f}, 0.75f},
        {{0.3f, 1.0f}, 1.0f},
        {{0.0f, 0.0013f}, 0.0013f},
    };
    for (const Case& c : cases) {
        LoadingSteps steps;
        for (float w : c.weights)
            steps.add(0, w, "step", "");
        EXPECT_NEAR(steps.progress(), c.progress, 1e-6) << c.weights.size();
    }
}

TEST(LoadingSteps, ShownValueIsTheProgressBeforeTheStep)
{
    LoadingSteps steps;
    // add returns the progress before its own step: 0, then 0.5, then 0.5 + 0.5 × 0.5 = 0.75.
    EXPECT_FLOAT_EQ(steps.add(0, 0.5f, "a", ""), 0.0f);
    EXPECT_FLOAT_EQ(steps.add(1, 0.5f, "b", ""), 0.5f);
    EXPECT_FLOAT_EQ(steps.add(2, 0.5f, "c", ""), 0.75f);
    ASSERT_EQ(steps.steps().size(), 3u);
    EXPECT_EQ(steps.steps()[1].name, "b");
    // The time passed to add is stored unchanged as the step's timeMs.
    EXPECT_DOUBLE_EQ(steps.steps()[2].timeMs, 2);
}

TEST(LoadingSteps, TimingLog)
{
    struct Case {
        std::vector<double> times;
        std::vector<std::string> lines;
    };
    // The total is rounded to a tenth of a second: 3997 ms gives 4.0s. A step's time is the gap to
    // the next step's start: d1 runs from 2000 to 6997, giving 4997 ms. The last step gets no line
    // of its own, and steps of 1000 and 2997 ms get none either.
    const Case cases[] = {
        {{}, {}},
        {{0, 1000, 3997}, {"LoadingBar took 4.0s\n"}},
        // One step only: no per-step lines however long.
        {{0}, {"LoadingBar took 0.0s\n"}},
        {{0, 997}, {"LoadingBar took 1.0s\n"}},
        {{0, 2000, 6997},
         {"LoadingBar took 7.0s\n", "2000ms: 0.2857f, \"d0\" (s0) (0.1000)\n",
          "4997ms: 0.9994f, \"d1\" (s1) (0.1000)\n"}},
    };
    for (const Case& c : cases) {
        LoadingSteps steps;
        for (size_t i = 0; i < c.times.size(); ++i)
            steps.add(c.times[i], 0.1f, "s" + std::to_string(i), "d" + std::to_string(i));
        EXPECT_EQ(steps.timingLog(), c.lines) << c.times.size();
    }
}

} // namespace
} // namespace zemora
