#pragma once
// The scores the sessions of a run logged when they ended, in order: what a trainee was shown, read back by the
// window tests that compare a live session with its playback.
#include "platform/LogCapture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zemora::test {

inline std::vector<int> loggedScores(const LogCapture& log)
{
    std::vector<int> scores;
    for (const std::string& line : log.lines()) {
        int score = -1, stars = 0;
        if (std::sscanf(line.c_str(), "Info: session ended with score %d and %d stars", &score, &stars) == 2)
            scores.push_back(score);
    }
    return scores;
}

} // namespace zemora::test
