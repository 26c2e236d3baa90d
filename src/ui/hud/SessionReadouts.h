#pragma once
// The read-outs of a running session: the session time over the picture, the Score page's performance values read
// from the metrics, and the goal totals. Texts only; the display writes them into their windows.
#include <array>
#include <functional>
#include <string>

namespace zemora {

struct SessionReadings {
    bool clockZero = true;
    double sessionSeconds = 0.0;
    // A metric's value by metric name and value id at the session time; NaN when the metric or value is missing.
    std::function<float(const std::string& metric, int valueId)> metric;
    float goalEarned = 0.0f;
    float goalPenalties = 0.0f;
};

constexpr std::size_t kPerformanceValueCount = 7;

struct SessionReadoutTexts {
    std::string time;
    // Dist1, Dist2, Rot1, Rot2, DirChange, MaxSpeed, Collisions.
    std::array<std::string, kPerformanceValueCount> performance;
    std::string reached;
    std::string penalty;
};

// "0:00" while the clock reads zero, else whole minutes and seconds "%d:%02d".
std::string sessionTimeText(bool clockZero, double seconds);
// Degrees into -180..180: the twist of the tip as the trainee sees it, however often the scope went round.
double wrapDegrees(double degrees);
SessionReadoutTexts sessionReadoutTexts(const SessionReadings& readings, float objectivesPossible);

} // namespace zemora
