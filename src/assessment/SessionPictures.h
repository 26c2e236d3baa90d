// The pictures of a session's results, drawn with cairo into PNG files the results document shows: the bronchial
// tree with each of the lesson's segments marked seen (numbered in the order it was first seen) or missed, and the
// insertion depth and wall pressure over the session. Both read the session's metrics, so a recording played
// back draws the same pictures as the live session did.
#pragma once

#include <string>
#include <vector>

#include "assessment/BronchialTreeProjection.h"
#include "assessment/MetricsManager.h"
#include "assessment/PlotDrawing.h"

namespace zemora {

// The order of the lesson's segments and, for each, its visit rank (0: missed).
struct CoverageMarks {
    std::vector<std::string> order;
    std::vector<int> ranks;
};

// From the last sample of the "SEGMENTS_SEEN" metric; false when the session has none.
bool coverageMarksOf(const MetricsManager& metrics, const std::vector<std::string>& order, CoverageMarks& marks);

struct SessionTrace {
    std::vector<double> times;     // session seconds
    std::vector<float> depth;      // insertion depth
    std::vector<float> pressure;   // wall pressure, as the in-session display shows it
};

// The insertion depth from "DIST_INSERT" and the pressure from `pressureMetric` (the lesson's pressure display
// source), each as sampled; a missing metric leaves its series empty.
SessionTrace sessionTraceOf(const MetricsManager& metrics, const std::string& pressureMetric);

constexpr int kCoveragePictureWidth = 640;
constexpr int kCoveragePictureHeight = 420;
constexpr int kTracePictureWidth = 640;
constexpr int kTracePictureHeight = 240;

// Each writes a PNG of the size above; false (and a log line) when the file cannot be written.
bool drawCoveragePicture(const CentreLines& lines, const CoverageMarks& marks, const std::string& pngPath);
bool drawTracePicture(const SessionTrace& trace, const std::string& pngPath);

// The colours the pictures use, for the tests that read them back.
constexpr PictureColour kSeenColour{46, 160, 67};
constexpr PictureColour kMissedColour{214, 48, 49};
constexpr PictureColour kDepthColour{31, 119, 180};
constexpr PictureColour kPressureColour{230, 126, 34};

}  // namespace zemora

namespace zemora {

struct SessionPicture {
    std::string heading;
    std::string path;
};

// Both pictures of a session whose lesson judged its segments, written as `stem` + "_segments.png" and
// `stem` + "_trace.png"; none for other sessions, and only those that could be written.
std::vector<SessionPicture> drawSessionPictures(const MetricsManager& metrics, const CentreLines& lines,
                                                const std::vector<std::string>& order,
                                                const std::string& pressureMetric, const std::string& stem);

}  // namespace zemora
