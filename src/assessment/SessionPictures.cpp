/*
 * Draws two cairo PNG pictures for a session's results. The first is the bronchial tree with each
 * lesson segment marked as seen, with its first-seen rank, or as missed. The second plots
 * insertion depth and wall pressure over time. coverageMarksOf reads the ranks from the
 * SEGMENTS_SEEN metric, and sessionTraceOf samples the depth and pressure metrics at the depth
 * metric's sample times. drawSessionPictures combines them and lists only the pictures whose
 * drawing returned true.
 */
#include "assessment/SessionPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assessment/MetricValues.h"
#include "assessment/PlotDrawing.h"
#include "platform/Log.h"

namespace zemora {
namespace {

// The tree seen a little from the patient's right, so that the front and back segments of a lobe stand apart.
constexpr float kTreeYaw = -35.0f;

}  // namespace

bool coverageMarksOf(const MetricsManager& metrics, const std::vector<std::string>& order, CoverageMarks& marks)
{
    const Metric* seen = metrics.findMetric("SEGMENTS_SEEN");
    if (!seen || seen->sampleCount() == 0)
        return false;
    marks.order = order;
    marks.ranks.assign(order.size(), 0);
    // Only as many segments as there are segment-order values get a rank; the rest stay 0 and are
    // drawn as missed.
    for (size_t i = 0; i < order.size() && kValueSegmentOrderFirst + int(i) < kValueSegmentOrderEnd; ++i) {
        const float rank = seen->valueAt(kValueSegmentOrderFirst + int(i));
        // A non-finite or non-positive value means not seen; example: a stored 2.0 becomes rank 2.
        marks.ranks[i] = std::isfinite(rank) && rank > 0.0f ? int(std::lround(rank)) : 0;
    }
    return true;
}

SessionTrace sessionTraceOf(const MetricsManager& metrics, const std::string& pressureMetric)
{
    SessionTrace trace;
    // Without a depth metric the times stay empty, so the pressure series is empty too.
    if (const Metric* depth = metrics.findMetric("DIST_INSERT")) {
        trace.times = depth->sampleTimes();
        for (double t : trace.times)
            trace.depth.push_back(depth->valueAt(kValueDistanceCurrent, t));
    }
    // The pressure metric pauses while the scope is still or withdrawn quickly: read at the depth's times, its
    // idle value (0) fills the pauses.
    if (const Metric* pressure = metrics.findMetric(pressureMetric)) {
        // Falls back to the metric's first value when it has no current-severity value.
        const int id = pressure->hasValue(kValueSeverityCurrent) ? kValueSeverityCurrent : pressure->firstValueId();
        for (double t : trace.times)
            trace.pressure.push_back(pressure->sampleCount() ? pressure->valueAt(id, t) : 0.0f);
    }
    return trace;
}

bool drawCoveragePicture(const CentreLines& lines, const CoverageMarks& marks, const std::string& pngPath)
{
    const int w = kCoveragePictureWidth, h = kCoveragePictureHeight;
    // RGB24 has no alpha channel, so the surface is painted white first as the background.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Room below the trachea's division for the labels of the lowest segments.
    const BronchialTreeProjection tree(lines, "Trachea", w, h, 44.0f, kTreeYaw);
    // Gives -1 for a branch outside the lesson's order, otherwise the segment's rank, with 0
    // meaning missed.
    auto markOf = [&](const std::string& name) {
        const auto it = std::find(marks.order.begin(), marks.order.end(), name);
        return it == marks.order.end() ? -1 : marks.ranks[size_t(it - marks.order.begin())];
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const ProjectedBranch& b : tree.branches()) {
        const int mark = markOf(b.name);
        if (mark < 0)
            cairo_set_source_rgb(cr, 0.62, 0.66, 0.70);
        else
            setColour(cr, mark > 0 ? kSeenColour : kMissedColour);
        // Lesson segments are 5 pixels wide; other branches get thinner the deeper they lie, never
        // below 2: depth 1 gives 7, depth 4 or deeper gives 2.
        cairo_set_line_width(cr, mark >= 0 ? 5.0 : std::max(2.0, 9.0 - 2.0 * b.depth));
        cairo_move_to(cr, b.line.front().x, b.line.front().y);
        for (const Point2& p : b.line)
            cairo_line_to(cr, p.x, p.y);
        cairo_stroke(cr);
    }
    // Each segment: a disc past its end, green with the order it was first seen in, or red and crossed. Discs
    // that would overlap (segments behind one another) are pushed apart, with a thin line back to their segment.
    std::vector<Point2> ends, discs;
    std::vector<size_t> shown;
    for (size_t i = 0; i < marks.order.size(); ++i) {
        Point2 end, at;
        // A segment the projection cannot place is skipped. The point at offset 0 anchors the
        // leader line, and the one at offset 16 places the disc.
        if (!tree.labelPosition(marks.order[i], end, 0.0f) || !tree.labelPosition(marks.order[i], at, 16.0f))
            continue;
        // shown, ends and discs stay parallel: index k in each refers to the same segment.
        shown.push_back(i);
        ends.push_back(end);
        discs.push_back(at);
    }
    constexpr float kApart = 30.0f;
    // Sixty passes of pairwise relaxation: each pair closer than 30 pixels moves apart by half the
    // shortfall each. Example: discs 20 apart each move 5 pixels, ending 30 apart, though later
    // pairs in the same pass may push them closer again.
    for (int round = 0; round < 60; ++round)
        for (size_t a = 0; a < discs.size(); ++a)
            for (size_t b = a + 1; b < discs.size(); ++b) {
                float dx = discs[b].x - discs[a].x, dy = discs[b].y - discs[a].y;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d >= kApart)
                    continue;
                // Coincident discs get a horizontal direction, so the division by d stays defined.
                if (d < 1e-3f) {
                    dx = 1.0f;
                    dy = 0.0f;
                    d = 1.0f;
                }
                const float push = (kApart - d) * 0.5f / d;
                discs[a] = {discs[a].x - dx * push, discs[a].y - dy * push};
                discs[b] = {discs[b].x + dx * push, discs[b].y + dy * push};
            }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Each marker is drawn as a thin leader from the branch end, the 10-pixel disc, then the white
    // rank or cross, and the segment's name 17 pixels below.
    for (size_t k = 0; k < shown.size(); ++k) {
        const size_t i = shown[k];
        const Point2 at = discs[k];
        const bool seen = marks.ranks[i] > 0;
        setColour(cr, seen ? kSeenColour : kMissedColour, 0.6);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, ends[k].x, ends[k].y);
        cairo_line_to(cr, at.x, at.y);
        cairo_stroke(cr);
        setColour(cr, seen ? kSeenColour : kMissedColour);
        cairo_arc(cr, at.x, at.y, 10.0, 0.0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_font_size(cr, 11.0);
        if (seen) {
            centredText(cr, std::to_string(marks.ranks[i]), at.x, at.y);
        } else {
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, at.x - 4, at.y - 4);
            cairo_line_to(cr, at.x + 4, at.y + 4);
            cairo_move_to(cr, at.x + 4, at.y - 4);
            cairo_line_to(cr, at.x - 4, at.y + 4);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.24, 0.28);
        cairo_set_font_size(cr, 9.0);
        centredText(cr, marks.order[i], at.x, at.y + 17.0);
    }
    cairo_destroy(cr);
    return savePicture(surface, pngPath);
}

bool drawTracePicture(const SessionTrace& trace, const std::string& pngPath)
{
    const int w = kTracePictureWidth, h = kTracePictureHeight;
    const double left = 52, right = w - 52, top = 14, bottom = h - 30;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // The time axis spans at least one second, so an empty or very short trace still has a nonzero
    // width to divide by.
    const double tEnd = trace.times.empty() ? 1.0 : std::max(trace.times.back(), 1.0);
    // The maxima start at 1, so an all-zero series still gives a positive scale; non-finite
    // samples are ignored.
    float depthMax = 1.0f, pressureMax = 1.0f;
    for (float d : trace.depth)
        if (std::isfinite(d))
            depthMax = std::max(depthMax, d);
    for (float p : trace.pressure)
        if (std::isfinite(p))
            pressureMax = std::max(pressureMax, p);
    const double depthStep = niceStep(depthMax, 4), pressureStep = niceStep(pressureMax, 4),
                 timeStep = niceStep(tEnd, 6);
    // The axis tops are rounded up to a whole step; example: a depth maximum of 230 with a step of
    // 50 gives a top of 250.
    const double depthTop = std::ceil(depthMax / depthStep) * depthStep;
    const double pressureTop = std::ceil(pressureMax / pressureStep) * pressureStep;
    auto x = [&](double t) { return left + (right - left) * t / tEnd; };

    // Grid, axes and their numbers: depth on the left, pressure on the right, time below.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.0);
    cairo_set_line_width(cr, 1.0);
    // The small tolerance lets the loop still reach the top line despite rounding as the steps add
    // up.
    for (double v = 0; v <= depthTop + 1e-9; v += depthStep) {
        const double y = bottom - (bottom - top) * v / depthTop;
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        cairo_stroke(cr);
        setColour(cr, kDepthColour);
        centredText(cr, plotNumber(v), left - 22, y);
        setColour(cr, kPressureColour);
        // Pressure labels share the depth grid lines, scaled so that the top line reads
        // pressureTop.
        centredText(cr, plotNumber(pressureTop * v / depthTop), right + 22, y);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    for (double t = 0; t <= tEnd + 1e-9; t += timeStep)
        centredText(cr, plotNumber(t) + " s", x(t), bottom + 14);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);

    auto series = [&](const std::vector<float>& values, double topValue, const PictureColour& colour) {
        setColour(cr, colour);
        cairo_set_line_width(cr, 2.0);
        bool drawing = false;
        // Stops at the shorter of the values and the times.
        for (size_t i = 0; i < values.size() && i < trace.times.size(); ++i) {
            // A non-finite value breaks the line, so a gap in the data shows as a gap rather than
            // a jump.
            if (!std::isfinite(values[i])) {
                drawing = false;
                continue;
            }
            // Values are clamped to the plot, so anything above the axis top is drawn on the top
            // edge.
            const double y = bottom - (bottom - top) * std::clamp(double(values[i]) / topValue, 0.0, 1.0);
            if (drawing)
                cairo_line_to(cr, x(trace.times[i]), y);
            else
                cairo_move_to(cr, x(trace.times[i]), y);
            drawing = true;
        }
        cairo_stroke(cr);
    };
    // Pressure is drawn first, so the depth line lies over it.
    series(trace.pressure, pressureTop, kPressureColour);
    series(trace.depth, depthTop, kDepthColour);
    cairo_destroy(cr);
    return savePicture(surface, pngPath);
}

}  // namespace zemora

namespace zemora {

std::vector<SessionPicture> drawSessionPictures(const MetricsManager& metrics, const CentreLines& lines,
                                                const std::vector<std::string>& order,
                                                const std::string& pressureMetric, const std::string& stem)
{
    CoverageMarks marks;
    // Without coverage data no picture is made at all, not even the trace.
    if (!coverageMarksOf(metrics, order, marks))
        return {};
    std::vector<SessionPicture> pictures;
    if (drawCoveragePicture(lines, marks, stem + "_segments.png"))
        pictures.push_back({"Segments inspected", stem + "_segments.png"});
    if (drawTracePicture(sessionTraceOf(metrics, pressureMetric), stem + "_trace.png"))
        pictures.push_back({"Insertion depth (blue) and wall pressure (orange)", stem + "_trace.png"});
    return pictures;
}

}  // namespace zemora
