// The middle of a benchmark's samples (the upper middle for an even count), 0 for none.
#pragma once

#include <algorithm>
#include <vector>

namespace zemora::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace zemora::bench
