/*
 * Turns raw session readings into display strings: the clock as minutes and seconds, seven
 * performance values fetched by metric name and value id and shown as whole numbers with units,
 * and the goal totals as earned/possible plus penalties. Each call builds a fresh set of texts.
 */
#include "ui/hud/SessionReadouts.h"

#include "assessment/MetricValues.h"
#include "assessment/ScoreText.h"

#include <cmath>
#include <cstdio>

namespace zemora {

namespace {

// "°" in UTF-8, as the GUI's texts are.
constexpr const char* kDegreeSign = "\xC2\xB0";

struct PerformanceValue {
    const char* metric;
    int valueId;
    const char* unit;
    bool wrapped;
};

// One row per performance slot, in the order of SessionReadoutTexts::performance; only the current
// rotation is wrapped into -180..180, while the total rotation keeps its full count.
constexpr PerformanceValue kPerformance[kPerformanceValueCount] = {
    {"DIST_INSERT", kValueDistanceCurrent, "mm", false},
    {"DIST_INSERT", kValueDistanceTotal, "mm", false},
    {"DIST_ROTATE", kValueDistanceCurrent, kDegreeSign, true},
    {"DIST_ROTATE", kValueDistanceTotal, kDegreeSign, false},
    {"DIR_CHANGE_INSERT", kValueDirectionChanges, "", false},
    {"SPEED_FORWARD", kValueSpeedMax, "mm/s", false},
    {"COL_SEV_NOBACK_SA", kValueSeverityCount, "", false},
};

// Non-finite values, such as the NaN of a missing metric, show as "?"; others are truncated toward
// zero, so 12.9 with "mm" gives "12mm" and -3.7 gives "-3".
std::string wholeWithUnit(double value, const char* unit)
{
    if (!std::isfinite(value))
        return "?";
    // Far beyond any reading: shown as the largest whole number rather than converted out of range.
    const double limited = std::fmax(std::fmin(std::trunc(value), 2147483647.0), -2147483647.0);
    return std::to_string(static_cast<long>(limited)) + unit;
}

} // namespace

std::string sessionTimeText(bool clockZero, double seconds)
{
    if (clockZero || !std::isfinite(seconds) || seconds < 0.0)
        return "0:00";
    // Seconds are truncated, so 125.9 gives 125, which becomes "2:05".
    const long whole = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

double wrapDegrees(double x)
{
    // Each branch keeps fmod's argument on the side whose sign fmod preserves: 190 gives
    // fmod(370,360)-180 = -170, -190 gives fmod(-370,360)+180 = 170, 0 stays 0, and 180 itself
    // maps to -180.
    return x > 0.0 ? std::fmod(x + 180.0, 360.0) - 180.0 : std::fmod(x - 180.0, 360.0) + 180.0;
}

SessionReadoutTexts sessionReadoutTexts(const SessionReadings& readings, float objectivesPossible)
{
    SessionReadoutTexts texts;
    texts.time = sessionTimeText(readings.clockZero, readings.sessionSeconds);
    for (std::size_t i = 0; i < kPerformanceValueCount; ++i) {
        const PerformanceValue& shown = kPerformance[i];
        // Without a metric source every value is NaN and shows as "?".
        double value = readings.metric ? readings.metric(shown.metric, shown.valueId) : std::nan("");
        if (shown.wrapped && std::isfinite(value))
            value = wrapDegrees(value);
        texts.performance[i] = wholeWithUnit(value, shown.unit);
    }
    texts.reached = formatCount(readings.goalEarned) + "/" + formatCount(objectivesPossible);
    // An exact zero penalty shows as a dash instead of a number.
    texts.penalty = readings.goalPenalties == 0.0f ? "-" : formatCount(readings.goalPenalties);
    return texts;
}

} // namespace zemora
