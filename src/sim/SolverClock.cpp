/*
 * Steady-clock time in seconds as a double; only differences between readings matter.
 */
#include "sim/SolverClock.h"

#include <chrono>

namespace zemora {

double SteadySolverClock::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace zemora
