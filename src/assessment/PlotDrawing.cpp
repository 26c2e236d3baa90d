/*
 * Shared cairo helpers: colours from 0 to 255 channels, text centred on a point by its ink box,
 * round axis steps, numbers with at most one decimal, and writing a surface to PNG.
 */
#include "assessment/PlotDrawing.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace zemora {

void setColour(cairo_t* cr, const PictureColour& c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void centredText(cairo_t* cr, const std::string& text, double x, double y)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

double niceStep(double range, int ticks)
{
    // Ranges below 1e-6 are clamped so the logarithm stays finite. Example: range 37 in 5 ticks
    // gives raw 7.4 and power 1; 1, 2 and 5 are all too small, so the step is 10.
    const double raw = std::max(range, 1e-6) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10.0 * power;
}

std::string plotNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(v - std::round(v)) < 1e-6 ? "%.0f" : "%.1f", v);
    return text;
}

bool savePicture(cairo_surface_t* surface, const std::string& path)
{
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // The surface is destroyed whether or not writing succeeds, so the caller must not use it
    // afterwards.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        logFormat("Warning: the picture \"%s\" cannot be written: %s", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

} // namespace zemora
