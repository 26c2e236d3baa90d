// bench_documents: prints every registered figure as "name: value unit", in the order of registration.
#include "BenchFigure.h"
#include "platform/Log.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace zemora::bench {
namespace {

struct Figure {
    std::string name;
    std::string unit;
    std::function<double()> measure;
};

// A function-local static is built on first use, so registrations made by other files' static
// initialisers find it ready whatever their order.
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

} // namespace

// Returns true only so that a file can register by initialising a static bool.
bool registerBenchFigure(const std::string& name, const std::string& unit, std::function<double()> measure)
{
    figures().push_back({name, unit, std::move(measure)});
    return true;
}

namespace {

// CPU time of the calling thread in milliseconds: seconds times 1000 plus nanoseconds divided by a
// million.
double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

double medianMilliseconds(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = threadMilliseconds();
        work();
        times.push_back(threadMilliseconds() - start);
    }
    // A partial sort is enough to place the middle element; with 15 runs it is index 7, and with
    // an even count the upper middle is taken.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace zemora::bench

int main()
{
    zemora::setDebugOutputEnabled(false);
    for (const auto& figure : zemora::bench::figures())
        std::printf("%s: %.2f %s\n", figure.name.c_str(), figure.measure(), figure.unit.c_str());
    return 0;
}
