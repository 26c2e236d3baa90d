// Running mean and standard deviation (Welford's method) in constant memory, optionally with minimum and maximum.
#pragma once

#include <cmath>

namespace zemora {

class RunningStat {
public:
    void push(double x)
    {
        ++mCount;
        if (mCount == 1) {
            mMean = x;
            mSquares = 0.0;
            return;
        }
        const double previous = mMean;
        mMean = previous + (x - previous) / static_cast<double>(mCount);
        mSquares += (x - mMean) * (x - previous);
    }
    long count() const { return mCount; }
    // Zero while nothing was pushed, so that displays and scores read a number.
    double mean() const { return mCount > 0 ? mMean : 0.0; }
    double standardDeviation() const
    {
        return mCount >= 2 ? std::sqrt(mSquares / static_cast<double>(mCount - 1)) : 0.0;
    }

private:
    long mCount = 0;
    double mMean = 0.0;
    double mSquares = 0.0;
};

class RunningStatMinMax : public RunningStat {
public:
    void push(double x)
    {
        if (count() == 0 || x < mMin)
            mMin = x;
        if (count() == 0 || x > mMax)
            mMax = x;
        RunningStat::push(x);
    }
    double min() const { return count() > 0 ? mMin : 0.0; }
    double max() const { return count() > 0 ? mMax : 0.0; }

private:
    double mMin = 0.0;
    double mMax = 0.0;
};

}  // namespace zemora
