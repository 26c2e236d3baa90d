// Draws the oxygen model's displayed saturation over a scripted session as a PNG: the scope obstructs the airway
// from 30 s to 210 s; one run gets no oxygen, the other gets oxygen from 120 s while the scope is in. The dashed
// curves are the undelayed saturation, the red line the default low alarm (85 %).
// Usage: plot_oxygen_saturation <out.png>
#include <cairo.h>

#include <cstdio>
#include <vector>

#include "sim/physiology/OxygenSaturationModel.h"

using namespace zemora;

namespace {

constexpr double kSeconds = 400.0;
constexpr double kInsert = 30.0, kRemove = 210.0, kOxygenFrom = 120.0;
constexpr double kLow = 60.0, kHigh = 100.0;
constexpr int kWidth = 1000, kHeight = 560;
constexpr double kLeft = 70, kRight = 30, kTop = 50, kBottom = 60;

struct Run {
    std::vector<float> displayed, current;
};

Run simulate(bool oxygen)
{
    OxygenSaturationModel model{OxygenSettings{}};
    Run run;
    for (int step = 1; step <= kSeconds * 10; ++step) {
        const double t = step * 0.1;
        const bool inside = t > kInsert && t <= kRemove;
        model.update(static_cast<std::int64_t>(step) * OxygenSaturationModel::kStepPeriod, inside,
                     inside && oxygen && t > kOxygenFrom);
        run.displayed.push_back(model.displayed());
        run.current.push_back(model.current());
    }
    return run;
}

double px(double seconds) { return kLeft + seconds / kSeconds * (kWidth - kLeft - kRight); }
double py(double percent) { return kTop + (kHigh - percent) / (kHigh - kLow) * (kHeight - kTop - kBottom); }

void curve(cairo_t* cr, const std::vector<float>& values, double r, double g, double b, bool dashed)
{
    const double dash[] = {6.0, 4.0};
    cairo_set_dash(cr, dash, dashed ? 2 : 0, 0.0);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, dashed ? 1.2 : 2.2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i] < kLow ? kLow : values[i];
        if (i == 0)
            cairo_move_to(cr, px((i + 1) * 0.1), py(v));
        else
            cairo_line_to(cr, px((i + 1) * 0.1), py(v));
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, dash, 0, 0.0);
}

void text(cairo_t* cr, double x, double y, const char* s, double size = 13.0)
{
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    const Run without = simulate(false), with = simulate(true);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The obstruction and the oxygen as shaded bands.
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_rectangle(cr, px(kInsert), py(kHigh), px(kRemove) - px(kInsert), py(kLow) - py(kHigh));
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.86, 0.92, 1.0);
    cairo_rectangle(cr, px(kOxygenFrom), py(kHigh), px(kRemove) - px(kOxygenFrom), 14);
    cairo_fill(cr);

    // Grid and axes.
    cairo_set_line_width(cr, 1.0);
    char label[32];
    for (int p = static_cast<int>(kLow); p <= kHigh; p += 5) {
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_move_to(cr, px(0), py(p));
        cairo_line_to(cr, px(kSeconds), py(p));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::snprintf(label, sizeof label, "%d", p);
        text(cr, kLeft - 30, py(p) + 4, label);
    }
    for (int s = 0; s <= kSeconds; s += 40) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::snprintf(label, sizeof label, "%d", s);
        text(cr, px(s) - 8, kHeight - kBottom + 20, label);
    }
    cairo_rectangle(cr, px(0), py(kHigh), px(kSeconds) - px(0), py(kLow) - py(kHigh));
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_move_to(cr, px(0), py(85));
    cairo_line_to(cr, px(kSeconds), py(85));
    cairo_stroke(cr);

    curve(cr, without.current, 0.75, 0.45, 0.1, true);
    curve(cr, with.current, 0.2, 0.45, 0.8, true);
    curve(cr, without.displayed, 0.85, 0.45, 0.0, false);
    curve(cr, with.displayed, 0.0, 0.3, 0.8, false);

    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, kLeft, 30, "Oxygen saturation (%) over session time (s), default lesson values", 16);
    text(cr, px(kInsert) + 6, py(kHigh) + 30, "scope obstructs the airway (30-210 s)");
    text(cr, px(kOxygenFrom) + 6, py(kHigh) + 11, "oxygen supplied (120-210 s)", 11);
    text(cr, px(kSeconds) - 200, py(85) - 6, "low alarm 85 %");
    cairo_set_source_rgb(cr, 0.85, 0.45, 0.0);
    text(cr, px(230), py(66), "without oxygen (displayed; dashed: undelayed)");
    cairo_set_source_rgb(cr, 0.0, 0.3, 0.8);
    text(cr, px(230), py(63), "with oxygen (displayed; dashed: undelayed)");
    text(cr, kWidth / 2 - 40, kHeight - 15, "session time (s)", 13);

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
