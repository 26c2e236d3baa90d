#include "LungMapPainter.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <string>

namespace zemora::lungmap {

namespace {

// A cairo surface over the picture's pixels, the frame's units mapped onto them.
struct Canvas {
    Picture picture;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Canvas(int width, int height, double scale)
    {
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(std::size_t(width) * std::size_t(height), 0u);
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()),
                                                      CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
    }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Picture take()
    {
        cairo_surface_flush(surface);
        return picture;
    }
};

void setColour(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
}

// A tapered tube: a quadrilateral between the two widths with round ends.
void tube(cairo_t* cr, const DrawnBranch& b, double extra)
{
    const Eigen::Vector2d along = b.end - b.start;
    const double length = along.norm();
    if (length <= 0.0)
        return;
    const Eigen::Vector2d across = Eigen::Vector2d(-along.y(), along.x()) / length;
    const double r0 = b.startWidth / 2 + extra, r1 = b.endWidth / 2 + extra;
    cairo_new_path(cr);
    cairo_move_to(cr, b.start.x() + across.x() * r0, b.start.y() + across.y() * r0);
    cairo_line_to(cr, b.end.x() + across.x() * r1, b.end.y() + across.y() * r1);
    cairo_line_to(cr, b.end.x() - across.x() * r1, b.end.y() - across.y() * r1);
    cairo_line_to(cr, b.start.x() - across.x() * r0, b.start.y() - across.y() * r0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, b.start.x(), b.start.y(), r0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, b.end.x(), b.end.y(), r1, 0, 2 * M_PI);
    cairo_fill(cr);
}

double scaleFor(int width)
{
    return double(width) / double(book::kFrameWidth);
}

} // namespace

int drawingHeight(int width)
{
    return int(std::lround(double(width) * book::kFrameHeight / book::kFrameWidth));
}

namespace {

void paintAirway(cairo_t* cr, const LungMapLayout& layout, double scale)
{
    setColour(cr, kPaper);
    cairo_paint(cr);
    // The wall's outline under every branch first, so that the lumens join where branches meet.
    const double outline = 1.6 / scale;
    setColour(cr, 0xFF8A3B3B);
    for (const DrawnBranch& b : layout.branches)
        tube(cr, b, outline);
    for (const DrawnBranch& b : layout.branches) {
        setColour(cr, b.stub ? 0xFFE9A6A0 : 0xFFF2BDB5);
        tube(cr, b, 0.0);
    }
    // A lighter line down the middle of each branch gives the tubes their roundness.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, 0x80FFFFFF);
    for (const DrawnBranch& b : layout.branches) {
        cairo_set_line_width(cr, std::min(b.startWidth, b.endWidth) * 0.25);
        cairo_move_to(cr, b.start.x(), b.start.y());
        cairo_line_to(cr, b.end.x(), b.end.y());
        cairo_stroke(cr);
    }
}

} // namespace

Picture paintDrawingPart(const LungMapLayout& layout, double frameLeft, double frameTop, double frameWidth, int width,
                         int height)
{
    const double scale = double(width) / frameWidth;
    Canvas canvas(width, height, scale);
    cairo_translate(canvas.cr, -frameLeft, -frameTop);
    paintAirway(canvas.cr, layout, scale);
    return canvas.take();
}

Picture paintDrawing(const LungMapLayout& layout, int width)
{
    const double scale = scaleFor(width);
    Canvas canvas(width, drawingHeight(width), scale);
    cairo_t* cr = canvas.cr;
    paintAirway(cr, layout, scale);
    // The view points' numbers beside their markers.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11.0 / scale);
    setColour(cr, 0xFF1E4F8A);
    for (std::size_t i = 0; i < layout.sites.size(); ++i) {
        const std::string number = std::to_string(book::viewPoints()[i].number);
        cairo_move_to(cr, layout.sites[i].x() + 9.0 / scale, layout.sites[i].y() - 6.0 / scale);
        cairo_show_text(cr, number.c_str());
    }
    return canvas.take();
}

Picture paintNames(const LungMapLayout& layout, int width)
{
    const double scale = scaleFor(width);
    Canvas canvas(width, drawingHeight(width), scale);
    cairo_t* cr = canvas.cr;
    cairo_set_line_width(cr, 1.0 / scale);
    setColour(cr, 0xC0404A52);
    for (const auto& [from, to] : layout.leaders) {
        // A name right beside its airway needs no line.
        if ((to - from).norm() * scale < 6.0)
            continue;
        cairo_move_to(cr, from.x(), from.y());
        cairo_line_to(cr, to.x(), to.y());
        cairo_stroke(cr);
        cairo_arc(cr, to.x(), to.y(), 2.0 / scale, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return canvas.take();
}

Picture paintMarker(int size)
{
    Canvas canvas(size, size, 1.0);
    cairo_t* cr = canvas.cr;
    const double c = size / 2.0;
    setColour(cr, 0xFFFFFFFF);
    cairo_arc(cr, c, c, c - 0.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, 0xFF1E63B8);
    cairo_arc(cr, c, c, c - 3.0, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, 0xFFFFFFFF);
    cairo_arc(cr, c, c, size / 8.0, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.take();
}

bool writePng(const Picture& picture, const std::string& path, std::string& error)
{
    std::vector<std::uint32_t> pixels = picture.pixels;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32,
                                            picture.width, picture.height, picture.width * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace zemora::lungmap
