// Small cairo helpers shared by the pictures of results and records: colours, centred labels, round axis steps
// and the PNG file a picture is written to.
#pragma once

#include <string>

#include <cairo.h>

namespace zemora {

struct PictureColour {
    unsigned char r, g, b;
};

void setColour(cairo_t* cr, const PictureColour& c, double alpha = 1.0);
void centredText(cairo_t* cr, const std::string& text, double x, double y);
// A round step for an axis that spans `range` in about `ticks` steps: 1, 2 or 5 times a power of ten.
double niceStep(double range, int ticks);
// Whole numbers without decimals, others with one.
std::string plotNumber(double v);
// Writes the surface and destroys it; false (and a log line) when the file cannot be written.
bool savePicture(cairo_surface_t* surface, const std::string& path);

} // namespace zemora
