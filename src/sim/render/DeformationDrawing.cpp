#include "sim/render/DeformationDrawing.h"

#include <cmath>

namespace zemora {
namespace {

// Enough to see the shape of the field without swamping the frame with scene objects.
constexpr size_t kMaxLines = 3000;

double distanceToChain(const TubeState& display, const Vec3d& point, float key)
{
    const Vec3d onChain = display.positionAt(key);
    return length(point - onChain);
}

} // namespace

void buildDeformationLines(const TubeState& display, const DeformationDisplay& settings,
                           std::vector<DebugSegment>& out)
{
    out.clear();
    const double spacing = display.mSpacing > 0.0 ? display.mSpacing : 1.0;
    const double scale = std::isfinite(settings.cloudScale) ? settings.cloudScale * spacing : spacing;
    if (settings.cloud) {
        const double width = settings.cloudWidth * spacing;
        for (const PlaneContact& plane : display.mPlaneContacts) {
            if (out.size() >= kMaxLines)
                break;
            if (plane.shift != 0.0f || distanceToChain(display, plane.point, plane.key) > width)
                continue;
            out.push_back({plane.point, plane.point + plane.normal * scale, "AQUA"});
        }
    }
    if (settings.heroes)
        for (const TriangleContact& t : display.mTriangleContacts) {
            if (out.size() + 3 > kMaxLines)
                break;
            out.push_back({t.a, t.b, "MAGENTA"});
            out.push_back({t.b, t.c, "MAGENTA"});
            out.push_back({t.c, t.a, "MAGENTA"});
        }
    if (settings.derivatives && display.mParams) {
        const int count = display.pointCount();
        for (int i = 1; i < count && out.size() < kMaxLines; ++i) {
            Vec3d previous, gradient;
            double lengthGradient = 0.0;
            if (display.pointCollision(display.mPoints, i, display.mLength, previous, gradient, lengthGradient) <= 0.0)
                continue;
            const double magnitude = length(gradient);
            if (!(magnitude > 0.0) || !std::isfinite(magnitude))
                continue;
            // Penalty gradients span orders of magnitude: the length saturates at the scale.
            const Vec3d line = gradient * (scale / (magnitude + 1.0));
            out.push_back({display.mPoints[size_t(i)], display.mPoints[size_t(i)] - line, "PURPLE"});
        }
    }
}

} // namespace zemora
