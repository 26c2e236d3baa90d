// Texts of scores and counts shown in results and the HUD.
#pragma once

#include <string>

namespace zemora {

// "%d%%" of the score × 100 rounded and limited to 0…100; "?" for NaN.
std::string formatPercentScore(float score);

// A count with no decimals when it is within 0.1 of a whole number (allowing 0.05 below it), else one decimal.
std::string formatCount(double x);

// Seconds as "%d:%02d" (minutes, seconds); "?" for NaN.
std::string formatMinutesSeconds(float seconds);

}  // namespace zemora
