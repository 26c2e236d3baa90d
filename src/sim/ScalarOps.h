// The scalar functions the energy formulas use, for plain doubles. The expression graph provides the same names
// for its nodes, so one templated formula evaluates either way.
#pragma once

#include <cmath>

#include "sim/Penalty.h"

namespace zemora {

inline double sAbs(double x) { return std::fabs(x); }
inline double sErf(double x) { return std::erf(x); }
inline double sExp(double x) { return std::exp(x); }
inline double sLog(double x) { return std::log(x); }
inline double sSqrt(double x) { return std::sqrt(x); }
inline double sRsqrt(double x) { return 1.0 / std::sqrt(x); }
inline double sPenalty(double x) { return penalty(x); }

} // namespace zemora
