// A trainee's learning curve in one lesson: the scores of their finished sessions in the order they were stored,
// drawn as a picture for the session-data view.
#pragma once

#include <string>
#include <vector>

#include "assessment/PlotDrawing.h"

namespace zemora {

struct ScoredSession {
    int sessionId = 0;
    std::string timeStamp;  // ISO-8601 text as stored, which sorts as time does
    int score = -1;         // -1: not finished
};

struct LearningCurve {
    std::vector<std::string> timeStamps;
    std::vector<int> scores;  // 0 to 100
    int best = -1;
};

// The finished sessions by time stamp (ties by id); unfinished ones are left out and scores clamped to 0..100.
LearningCurve learningCurveOf(std::vector<ScoredSession> sessions);

constexpr int kLearningCurveWidth = 560;
constexpr int kLearningCurveHeight = 300;
constexpr PictureColour kCurveColour{31, 119, 180};
constexpr PictureColour kBestColour{46, 160, 67};

struct PlotPoint {
    double x = 0, y = 0;
};
// Where the picture puts session `index` of the curve.
PlotPoint learningCurvePoint(const LearningCurve& curve, int index);

// Scores (0 to 100) over the session number, the best score marked; false (and a log line) when the file cannot
// be written. A curve without sessions draws the empty axes.
bool drawLearningCurvePicture(const LearningCurve& curve, const std::string& pngPath);

} // namespace zemora
