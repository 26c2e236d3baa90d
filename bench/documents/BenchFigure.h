#pragma once
// The figures of bench_documents. A source file adds its own figure with a static registration, so a new figure
// needs no change to main:
//     static const bool registered = registerBenchFigure("render_notes_ms", "ms", &measureNotes);
#include <functional>
#include <string>

namespace zemora::bench {

bool registerBenchFigure(const std::string& name, const std::string& unit, std::function<double()> measure);

// The median of `runs` timings of `work` in milliseconds, after one untimed run. The time is the processor time
// of the calling thread, so that other processes on a shared machine do not count (the work is single-threaded).
double medianMilliseconds(int runs, const std::function<void()>& work);

} // namespace zemora::bench
