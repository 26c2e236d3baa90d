/*
 * Formats scores, counts and durations as short strings by writing into fixed stack buffers with
 * snprintf, and returns "?" when the score or time is NaN.
 */
#include "assessment/ScoreText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zemora {

std::string formatPercentScore(float score)
{
    if (std::isnan(score))
        return "?";
    // Example: 0.456 becomes 45.6, which rounds to 46; 1.2 is clamped to 100 and any negative
    // score to 0.
    const double percent = std::clamp(std::round(static_cast<double>(score) * 100.0), 0.0, 100.0);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
    return text;
}

std::string formatCount(double x)
{
    char text[64];
    // Example: 2.96 is 0.04 from floor(3.01) = 3, so it prints "3"; for 2.5, floor(2.55) = 2 is
    // 0.5 away, so it prints "2.5".
    if (std::fabs(x - std::floor(x + 0.05)) < 0.1)
        std::snprintf(text, sizeof text, "%1$.0f", x);
    else
        std::snprintf(text, sizeof text, "%1$.1f", x);
    return text;
}

std::string formatMinutesSeconds(float seconds)
{
    if (std::isnan(seconds))
        return "?";
    // Clamped to 0…1e9 before truncating to whole seconds; example: 125.7 becomes 125, shown as
    // "2:05".
    const long whole = static_cast<long>(std::max(0.0f, std::min(seconds, 1.0e9f)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(whole / 60), static_cast<int>(whole % 60));
    return text;
}

}  // namespace zemora
