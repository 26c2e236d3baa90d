// The contact penalty: zero when apart, quadratic near contact, linear in between and quadratic again for deep
// penetration, continuous with a continuous slope.
#pragma once

namespace zemora {

inline double penalty(double a)
{
    if (a < 0.0)
        return 0.0;
    if (a < 1.0)
        return a * a;
    if (a < 2.5)
        return 2.0 * a - 1.0;
    return a * (0.5 * a - 0.5) + 2.125;
}

inline double penaltySlope(double a)
{
    if (a < 0.0)
        return 0.0;
    if (a < 1.0)
        return 2.0 * a;
    if (a < 2.5)
        return 2.0;
    return a - 0.5;
}

} // namespace zemora
