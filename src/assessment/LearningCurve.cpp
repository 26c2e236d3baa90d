/*
 * Builds a trainee's learning curve from stored session scores and draws it with cairo into a
 * fixed-size PNG. learningCurveOf orders and filters the sessions. learningCurvePoint maps a
 * session index to picture coordinates, and the drawing uses it for every point and session label,
 * so the picture agrees with any caller that places things by the same function. The plot frame is
 * inset from the picture edges by the k margin constants, which leaves room for percentage labels
 * on the left and session numbers below.
 */
#include "assessment/LearningCurve.h"

#include <algorithm>

namespace zemora {

LearningCurve learningCurveOf(std::vector<ScoredSession> sessions)
{
    // Sorting the ISO text sorts by time. Equal stamps fall back to the session id, so the result
    // does not depend on the input order.
    std::stable_sort(sessions.begin(), sessions.end(), [](const ScoredSession& a, const ScoredSession& b) {
        return a.timeStamp != b.timeStamp ? a.timeStamp < b.timeStamp : a.sessionId < b.sessionId;
    });
    LearningCurve curve;
    for (const ScoredSession& s : sessions) {
        // Any negative score counts as unfinished and is dropped, so best stays -1 when no session
        // finished and only the top end needs clamping.
        if (s.score < 0)
            continue;
        const int score = std::min(s.score, 100);
        curve.timeStamps.push_back(s.timeStamp);
        curve.scores.push_back(score);
        curve.best = std::max(curve.best, score);
    }
    return curve;
}

namespace {

constexpr double kLeft = 44, kRight = kLearningCurveWidth - 16, kTop = 14, kBottom = kLearningCurveHeight - 34;

// Maps 0 to the frame's bottom edge and 100 to its top. With kTop 14 and kBottom 266, a score of
// 50 lands at y 140.
double scoreY(double score) { return kBottom - (kBottom - kTop) * score / 100.0; }

} // namespace

PlotPoint learningCurvePoint(const LearningCurve& curve, int index)
{
    const int count = static_cast<int>(curve.scores.size());
    // One session sits in the middle; more spread from edge to edge.
    const double x = count < 2 ? (kLeft + kRight) / 2 : kLeft + (kRight - kLeft) * index / (count - 1);
    // An index outside the curve gets score 0, which puts it on the bottom edge.
    const int score = index >= 0 && index < count ? curve.scores[index] : 0;
    return {x, scoreY(score)};
}

bool drawLearningCurvePicture(const LearningCurve& curve, const std::string& pngPath)
{
    const int w = kLearningCurveWidth, h = kLearningCurveHeight;
    const double left = kLeft, right = kRight, top = kTop, bottom = kBottom;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const int count = static_cast<int>(curve.scores.size());
    auto x = [&](int i) { return learningCurvePoint(curve, i).x; };
    auto y = scoreY;

    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.0);
    cairo_set_line_width(cr, 1.0);
    for (int v = 0; v <= 100; v += 25) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, left, y(v));
        cairo_line_to(cr, right, y(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        centredText(cr, plotNumber(v) + "%", left - 20, y(v));
    }
    // Session numbers, counted from 1, are labelled every `step` sessions; niceStep picks the step
    // for count-1 gaps, and the loop forces it to at least 1.
    const int step = count > 1 ? static_cast<int>(niceStep(count - 1, 8)) : 1;
    for (int i = 0; i < count; i += std::max(step, 1))
        centredText(cr, plotNumber(i + 1), x(i), bottom + 12);
    centredText(cr, "Session", (left + right) / 2, bottom + 26);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);

    if (count > 0) {
        setColour(cr, kCurveColour);
        cairo_set_line_width(cr, 2.0);
        for (int i = 0; i < count; ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, x(i), y(curve.scores[i]));
        cairo_stroke(cr);
        for (int i = 0; i < count; ++i) {
            // Every session tied with the best score gets the larger dot in the best colour. The
            // dots are filled after the line is stroked, so they sit on top of it.
            setColour(cr, curve.scores[i] == curve.best ? kBestColour : kCurveColour);
            cairo_arc(cr, x(i), y(curve.scores[i]), curve.scores[i] == curve.best ? 5.0 : 3.5, 0, 6.2832);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    return savePicture(surface, pngPath);
}

} // namespace zemora
